/*
 * Decides how segments and grid lines relate: on, crossing, overlapping or mergeable. Position
 * tests build on ifOnLine for contact and getLineAngle for parallelism, and a crossing is then
 * solved by crossingParameters, which lineIntersection uses again so that both agree. Merging uses
 * point numbers alone and asks GameRules::checkInLine for collinearity, so this code and the rules
 * call each other.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameRules.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr Point2f kAxisX{100.0f, 0.0f};

struct CrossingParameters {
    bool parallel = true;  // the directions' cross product is exactly 0
    float s = 0;           // along AB
    float t = 0;           // along CD
};

// Solves A + s (B - A) = C + t (D - C) by Cramer's rule. The diagonals (0,0)-(2,2) and (0,2)-(2,0)
// give denom = -8 and s = t = -4 / -8 = 0.5.
CrossingParameters crossingParameters(Point2f a, Point2f b, Point2f c, Point2f d) {
    CrossingParameters out;
    const float denom = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    if (denom == 0.0f) {
        return out;
    }
    out.parallel = false;
    out.s = ((a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y)) / denom;
    out.t = ((a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y)) / denom;
    return out;
}

}  // namespace

float angleToXAxis(Point2f d) {
    return std::atan2(cross(d, kAxisX), dot(d, kAxisX)) * kDegreesPerRadian;
}

bool ifOnLine(Point2f a, Point2f b, Point2f p, bool inclusive) {
    const float d = std::fabs(dist(a, b) - (dist(a, p) + dist(p, b)));
    if (d > kOnLineTolerance) {
        return false;
    }
    return inclusive || (!(p == a) && !(p == b));
}

bool ifInVector_Point(std::span<const Point2f> list, Point2f p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

float getLineAngle(Point2f a, Point2f b) {
    if (std::fabs(b.x - a.x) <= kParallelTolerance) {
        return 0.0f;
    }
    if (std::fabs(b.y - a.y) <= kParallelTolerance) {
        return 90.0f;
    }
    // Always pointing left makes the value independent of the order of the ends: (0,0)-(100,100)
    // gives 135 either way round.
    const Point2f leftward = b.x > a.x ? a - b : b - a;
    return angleToXAxis(leftward);
}

bool ifLine_XiangJiao(Point2f a, Point2f b, Point2f c, Point2f d) {
    // Contact has to be ruled out first, since the closed range for s and t below would accept an
    // end lying on the other segment.
    const bool touch = ifOnLine(a, b, c, false) || ifOnLine(a, b, d, false) ||
                       ifOnLine(c, d, a, false) || ifOnLine(c, d, b, false) || a == c || a == d ||
                       b == c || b == d;
    if (touch || a == b || c == d) {
        return false;
    }
    // Collinear grid segments can leave a cross product of rounding noise instead of an exact
    // 0, and then s and t are noise too; the parallel test keeps such segments from "crossing".
    if (std::fabs(getLineAngle(a, b) - getLineAngle(c, d)) <= kParallelTolerance) {
        return false;
    }
    const CrossingParameters k = crossingParameters(a, b, c, d);
    return !k.parallel && k.s >= 0.0f && k.s <= 1.0f && k.t >= 0.0f && k.t <= 1.0f;
}

Point2f lineIntersection(Point2f a, Point2f b, Point2f c, Point2f d) {
    const CrossingParameters k = crossingParameters(a, b, c, d);
    if (k.parallel) {
        return {};
    }
    return a + k.s * (b - a);
}

SharedPoints sharedPoints(Point2f a, Point2f b, Point2f c, Point2f d) {
    SharedPoints out;
    // Four calls at most fill the four array places. Dropping exact repeats is what lets identical
    // segments count two points and not four.
    const auto add = [&out](Point2f p, bool on) {
        if (on && !ifInVector_Point(std::span(out.points.data(), out.count), p)) {
            out.points[out.count++] = p;
        }
    };
    add(c, ifOnLine(a, b, c, true));
    add(d, ifOnLine(a, b, d, true));
    add(a, ifOnLine(c, d, a, true));
    add(b, ifOnLine(c, d, b, true));
    return out;
}

std::vector<Point2f> pointOnLine(Point2f a, Point2f b, Point2f c, Point2f d) {
    const SharedPoints shared = sharedPoints(a, b, c, d);
    return {shared.points.data(), shared.points.data() + shared.count};
}

bool ifLine_ChongDie(Point2f a, Point2f b, Point2f c, Point2f d) {
    if (std::fabs(getLineAngle(a, b) - getLineAngle(c, d)) > kParallelTolerance) {
        return false;
    }
    // Segments meeting end to end share one point and so do not overlap. The count relies on
    // common ends being exactly equal positions.
    return sharedPoints(a, b, c, d).count == 2;
}

bool PointSort_x(Point2f p, Point2f q) {
    return q.x > p.x;
}
bool PointSort_y(Point2f p, Point2f q) {
    return q.y > p.y;
}

namespace {

// For collinear lines the point numbers act as positions along the line, so overlap is an interval
// test. The >= lets touching lines merge, as 0-2 with 2-4, while 0-1 and 2-3 stay apart.
bool mergesWith(LineNumber p, LineNumber q) {
    return GameRules::checkInLine(p.num1, p.num2, q.num1) &&
           GameRules::checkInLine(p.num1, p.num2, q.num2) &&
           std::max(p.num1, p.num2) >= std::min(q.num1, q.num2) &&
           std::max(q.num1, q.num2) >= std::min(p.num1, p.num2);
}

// Merges the first merging pair; false when there is none.
bool mergeFirstPair(std::vector<LineNumber>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!mergesWith(lines[i], lines[j])) {
                continue;
            }
            // The outer two of the four sorted ends span the union: 0-2 and 1-4 sort to 0, 1, 2, 4
            // and become 0-4.
            std::array<int, 4> ends{lines[i].num1, lines[i].num2, lines[j].num1, lines[j].num2};
            std::sort(ends.begin(), ends.end());
            lines[i] = {ends[0], ends[3]};
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
            return true;
        }
    }
    return false;
}

}  // namespace

void merger_vector(std::vector<LineNumber>& lines) {
    // A merged line can reach one that was passed over before, so the scan restarts. Each success
    // removes a line, which guarantees an end.
    while (mergeFirstPair(lines)) {
    }
}
