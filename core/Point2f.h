#pragma once

#include <cmath>

// A position in design units (board-box or goal-box space), two 32-bit floats like the engine's
// own points, so that every comparison and distance comes out the same on both sides. Equality
// is exact on purpose: the rules name their tolerances where they want one.
struct Point2f {
    float x = 0.0f;  // horizontal coordinate, growing to the right
    float y = 0.0f;  // vertical coordinate, growing upwards

    friend constexpr bool operator==(Point2f a, Point2f b) { return a.x == b.x && a.y == b.y; }
    friend constexpr Point2f operator+(Point2f a, Point2f b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point2f operator-(Point2f a, Point2f b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point2f operator*(Point2f a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Point2f operator*(float k, Point2f a) { return {a.x * k, a.y * k}; }
};

// Euclidean distance in float, as every tolerance of the rules is measured with it.
inline float dist(Point2f a, Point2f b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline constexpr float dot(Point2f a, Point2f b) {
    return a.x * b.x + a.y * b.y;
}

// z of the 3-D cross product: positive when b lies counter-clockwise of a.
inline constexpr float cross(Point2f a, Point2f b) {
    return a.x * b.y - a.y * b.x;
}
