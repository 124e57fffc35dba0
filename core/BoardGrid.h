#pragma once

#include <array>

#include "core/BoardPoints.h"
#include "core/Point2f.h"

// Where the 25 board points lie in the board box: point n at
// (origin.x + step * column(n), origin.y - step * row(n)). The board takes the real positions
// from its point sprites; tools and tests use the same layout computed from a card size.
struct BoardGrid {
    Point2f origin;  // position of point 0, the top-left point
    float step = 0;  // distance between neighbouring points of a row or a column

    // The layout on a card of content size w x h: margin 0.14 w, step 0.18 w, top row 0.14 w
    // below the top edge, in single precision in the same order as the HUD computes it, so the
    // positions equal the sprites' positions bit for bit.
    static BoardGrid forCard(float cardWidth, float cardHeight);

    // The card the game ships with: 956 units wide (step 172.08), taken as square here; only
    // the step matters to the rules, the origin just places the figure.
    static BoardGrid defaults() { return forCard(956.0f, 956.0f); }

    Point2f position(int n) const;
    std::array<Point2f, kPointCount> positions() const;
};
