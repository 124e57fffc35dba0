/*
 * Turns a card size into point positions; positions() goes through position(), so both give
 * identical floats.
 */
#include "core/BoardGrid.h"

BoardGrid BoardGrid::forCard(float cardWidth, float cardHeight) {
    const float margin = 0.14f * cardWidth;
    // Two steps and one margin make half the width, which puts column 2 on the card's centre line.
    const float step = (0.5f * cardWidth - 0.14f * cardWidth) * 0.5f;
    const float top = 0.86f * cardWidth + (cardHeight - cardWidth);
    return BoardGrid{{margin, top}, step};
}

Point2f BoardGrid::position(int n) const {
    return {origin.x + step * static_cast<float>(pointColumn(n)),
            origin.y - step * static_cast<float>(pointRow(n))};
}

std::array<Point2f, kPointCount> BoardGrid::positions() const {
    std::array<Point2f, kPointCount> out{};
    for (int n = 0; n < kPointCount; ++n) {
        out[n] = position(n);
    }
    return out;
}
