#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/BoardRecords.h"
#include "core/Point2f.h"

// The free predicates of the board's geometry, on 32-bit float positions. Their tolerances are
// part of how the game feels and must not be tuned: points are equal only when both coordinates
// are exactly equal unless a tolerance is named below.

// Tolerance of the on-segment test, in design units of distance.
inline constexpr float kOnLineTolerance = 0.01f;
// Two direction values (getLineAngle) closer than this count as parallel.
inline constexpr float kParallelTolerance = 0.01f;

// Signed angle in degrees from d to the +x axis: atan2(cross(d, X), dot(d, X)) * 57.29578 with
// X = (100, 0). Positive when +x lies counter-clockwise of d. A sprite rotated (clockwise) by
// this value lies along d.
float angleToXAxis(Point2f d);

// Is P on segment AB? |dist(A,B) - (dist(A,P) + dist(P,B))| <= 0.01. Not inclusive: P must also
// differ from A and from B, so it lies strictly inside.
bool ifOnLine(Point2f a, Point2f b, Point2f p, bool inclusive);

// Does the list hold P exactly? Scanned from the front.
bool ifInVector_Point(std::span<const Point2f> list, Point2f p);

// A direction value only good for comparing lines for parallelism: 0 for vertical
// (|dx| <= 0.01, checked first), 90 for horizontal (|dy| <= 0.01), otherwise the angle of the
// vector from the right end to the left end to +x, strictly inside (90, 180) or (-180, -90).
float getLineAngle(Point2f a, Point2f b);

// Do segments AB and CD properly cross? Segments that only touch (an end of one on the other,
// or a shared end) do not; parallel and collinear segments never do (parallel as getLineAngle
// judges it, or an exactly zero cross product). Otherwise they cross when the intersection
// parameters s along AB and t along CD, computed in float, both lie in [0, 1].
bool ifLine_XiangJiao(Point2f a, Point2f b, Point2f c, Point2f d);

// Where lines AB and CD meet: A + s (B - A) with the crossing test's own s; the origin when
// they are parallel. Meaningful when ifLine_XiangJiao is true.
Point2f lineIntersection(Point2f a, Point2f b, Point2f c, Point2f d);

// The shared points of two segments, each at most once, in this order: C if on AB, D if on AB,
// A if on CD, B if on CD (all inclusive). For collinear overlapping segments these are the two
// ends of the overlap; for segments meeting at one end, that end.
std::vector<Point2f> pointOnLine(Point2f a, Point2f b, Point2f c, Point2f d);

// The same points in the same order, held in place: for checks that run while a finger moves.
struct SharedPoints {
    std::array<Point2f, 4> points{};  // points[0, count) as pointOnLine lists them
    std::size_t count = 0;            // 0 to 4
};
SharedPoints sharedPoints(Point2f a, Point2f b, Point2f c, Point2f d);

// Do AB and CD overlap along a stretch of positive length? Parallel (within 0.01) and sharing
// exactly two points.
bool ifLine_ChongDie(Point2f a, Point2f b, Point2f c, Point2f d);

// Sort orders: ascending x, ascending y.
bool PointSort_x(Point2f p, Point2f q);
bool PointSort_y(Point2f p, Point2f q);

// Merges collinear lines that overlap or touch, in place, until no pair merges: the first
// merging pair (i, j), i < j in list order, becomes one line (smallest, largest) at i, j is
// erased, and the scan starts again. Lines that never merge keep their place and orientation;
// exact duplicates merge into one.
void merger_vector(std::vector<LineNumber>& lines);
