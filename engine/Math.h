#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Angles on screen are in degrees; the trigonometry wants radians.
constexpr float kPi = 3.14159265358979323846f;
constexpr float degreesToRadians(float degrees) {
    return degrees * (kPi / 180.0f);
}
constexpr float radiansToDegrees(float radians) {
    return radians * (180.0f / kPi);
}

// A point or a displacement in design units (y up).
struct Vec2 {
    float x = 0.0f;  // horizontal component
    float y = 0.0f;  // vertical component, up is positive

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // z of the 3D cross product: positive when o lies counter-clockwise of this.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const {
        const float len = length();
        return len > 0.0f ? *this / len : Vec2{};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

// A position with depth, for code that keeps the third coordinate of a node.
struct Vec3 {
    float x = 0.0f;  // horizontal component
    float y = 0.0f;  // vertical component
    float z = 0.0f;  // depth component, not used for 2D drawing

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

// A width and height in design units.
struct Size {
    float width = 0.0f;   // horizontal extent
    float height = 0.0f;  // vertical extent

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle given by its bottom-left corner and size.
struct Rect {
    Vec2 origin;  // bottom-left corner
    Size size;    // extent to the right and upward

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    // Edges count as inside, so a touch on a button's border hits it.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersects(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    constexpr Rect unionWith(const Rect& o) const {
        const float minX = std::min(getMinX(), o.getMinX());
        const float minY = std::min(getMinY(), o.getMinY());
        const float maxX = std::max(getMaxX(), o.getMaxX());
        const float maxY = std::max(getMaxY(), o.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// An opaque colour, one byte per channel.
struct Color3B {
    uint8_t r = 255;  // red
    uint8_t g = 255;  // green
    uint8_t b = 255;  // blue

    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// A colour with alpha, one byte per channel.
struct Color4B {
    uint8_t r = 255;  // red
    uint8_t g = 255;  // green
    uint8_t b = 255;  // blue
    uint8_t a = 255;  // alpha, 255 opaque

    constexpr bool operator==(const Color4B&) const = default;
};

// A colour with alpha, channels in 0..1, as the GPU wants them.
struct Color4F {
    float r = 1.0f;  // red
    float g = 1.0f;  // green
    float b = 1.0f;  // blue
    float a = 1.0f;  // alpha, 1 opaque

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Color4F(Color4B c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr Color4F(Color3B c, uint8_t alpha)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha / 255.0f) {}

    constexpr bool operator==(const Color4F&) const = default;
};

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1.0f;   // x' per unit of x
    float b = 0.0f;   // y' per unit of x
    float c = 0.0f;   // x' per unit of y
    float d = 1.0f;   // y' per unit of y
    float tx = 0.0f;  // x' translation
    float ty = 0.0f;  // y' translation

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) {
        return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
    }
    static constexpr AffineTransform scale(float sx, float sy) {
        return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
    }
    // Clockwise-positive degrees, as nodes rotate.
    static AffineTransform rotation(float degrees) {
        const float r = degreesToRadians(degrees);
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, -sn, sn, cs, 0.0f, 0.0f};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part, for directions and sizes.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned box around the transformed rectangle.
    Rect applyRect(const Rect& r) const {
        const Vec2 p0 = apply({r.getMinX(), r.getMinY()});
        const Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
        const Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
        const Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
        const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
        const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
        const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
        const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
        return {minX, minY, maxX - minX, maxY - minY};
    }

    constexpr bool operator==(const AffineTransform&) const = default;
};

// The map that applies `first` and then `second` (child-to-parent, then parent-to-world).
constexpr AffineTransform concat(const AffineTransform& first, const AffineTransform& second) {
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
}

// The inverse map; a degenerate map (zero scale) inverts to the identity so that callers
// converting points into a collapsed node get a finite answer instead of infinities.
inline AffineTransform invert(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0.0f) {
        return AffineTransform::identity();
    }
    const float inv = 1.0f / det;
    return {t.d * inv,
            -t.b * inv,
            -t.c * inv,
            t.a * inv,
            (t.c * t.ty - t.d * t.tx) * inv,
            (t.b * t.tx - t.a * t.ty) * inv};
}

}  // namespace engine
