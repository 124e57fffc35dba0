#pragma once

#include "core/Point2f.h"

// An axis-aligned rectangle by its lower-left corner and its size, in design units.
struct RectF {
    Point2f origin;       // corner with the smallest x and y
    float width = 0.0f;   // extent along x, never negative
    float height = 0.0f;  // extent along y, never negative

    friend constexpr bool operator==(const RectF&, const RectF&) = default;
};
