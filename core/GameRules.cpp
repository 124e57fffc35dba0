/*
 * Works out the board's rules without keeping any state: which line a touch grabs, whether a
 * pulled line may land, how a line is cut at points and when a figure matches its goal.
 * Collinearity and the goal check work on point numbers, the other line tests on positions through
 * the predicates of core/Geometry.h. Overloads taking a span of segments wrap it in a SegmentView
 * and call the overload that holds the logic. The arc and end-distance functions first turn AB
 * flat with rotateAbout, so that distances along and across it become plain x and y differences.
 */
#include "core/GameRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/BoardPoints.h"
#include "core/Geometry.h"

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
constexpr float kShortLine = 170.0f;       // lines shorter than this keep a smaller end margin
constexpr float kShortLineMargin = 45.0f;  // ungrabbable length at each end of a short line
constexpr float kLongLineMargin = 64.0f;   // the same for other lines

// Turns p counter-clockwise by `degrees` about `pivot`.
Point2f rotateAbout(Point2f p, Point2f pivot, float degrees) {
    const float r = degrees * kRadiansPerDegree;
    const float c = std::cos(r);
    const float s = std::sin(r);
    const Point2f v = p - pivot;
    return {pivot.x + (v.x * c - v.y * s), pivot.y + (v.x * s + v.y * c)};
}

Point2f midpoint(Point2f a, Point2f b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// Equality is exact, so two crossings that differ only by rounding are both kept.
void addOnce(std::vector<Point2f>& list, Point2f p) {
    if (!ifInVector_Point(list, p)) {
        list.push_back(p);
    }
}

// The midpoint of the stretch two overlapping segments share.
Point2f overlapMiddle(const LinePoint& l, Point2f c, Point2f d) {
    // Needs exactly two shared points, or the midpoint is taken with an unfilled array entry.
    // Callers make sure of that by testing ifLine_ChongDie on the same segments first.
    const SharedPoints shared = sharedPoints(l.start, l.end, c, d);
    return midpoint(shared.points[0], shared.points[1]);
}

}  // namespace

// Rows and columns are settled first, because a shared row or column would make a denominator
// below zero. If a equals b, the pair counts as that point's row.
bool GameRules::checkInLine(int a, int b, int c) {
    if (pointRow(a) == pointRow(b)) {
        return pointRow(c) == pointRow(a);
    }
    if (pointColumn(a) == pointColumn(b)) {
        return pointColumn(c) == pointColumn(a);
    }
    if (c == a || c == b) {
        return true;
    }
    // On a slanted line no third point shares a row or column with a or b, so this rejects c and
    // also keeps both divisions below away from zero.
    if (pointColumn(c) == pointColumn(a) || pointColumn(c) == pointColumn(b) ||
        pointRow(c) == pointRow(a) || pointRow(c) == pointRow(b)) {
        return false;
    }
    // c is on the line when it divides the column distance and the row distance in the same ratio.
    // For a = 0, b = 12, c = 24 both are 4 / 2 = 2. Exact comparison works because equal ratios of
    // small integers round to the same float.
    const float columns = static_cast<float>(pointColumn(c) - pointColumn(a)) /
                          static_cast<float>(pointColumn(c) - pointColumn(b));
    const float rows = static_cast<float>(pointRow(c) - pointRow(a)) /
                       static_cast<float>(pointRow(c) - pointRow(b));
    return columns == rows;
}

LineSpriteTransform GameRules::lineTransform(Point2f p1, Point2f p2) {
    return {midpoint(p1, p2), angleToXAxis(p2 - p1), dist(p1, p2) / kLineArtLength};
}

int GameRules::checkTouchInLine(Point2f t, std::span<const LinePoint> lines, float maxDis) {
    return checkTouchInLine(t, SegmentView(lines), maxDis);
}

int GameRules::checkTouchInLine(Point2f t, SegmentView lines, float maxDis) {
    int found = -1;
    float best = kNoTouchDistance;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LinePoint line = lines[i];
        const Point2f v1 = line.start;
        const Point2f v2 = line.end;
        const float length = dist(v1, v2);
        const float margin = length < kShortLine ? kShortLineMargin : kLongLineMargin;
        // The margin as a fraction of the length: a line of 172.08 gives 64 / 172.08 = 0.372,
        // which leaves about 44 units in the middle to grab. A zero-length line makes the values
        // below NaN, which fails the comparisons, so it is never grabbed.
        const float k = margin / length;
        const Point2f p1 = v1 + k * (v2 - v1);
        const Point2f p2 = v2 - k * (v2 - v1);
        const Point2f d = p2 - p1;
        const Point2f u = t - p1;
        const Point2f w = t - p2;
        const float dl = std::sqrt(d.x * d.x + d.y * d.y);
        // Dot product of u with the unit normal of the line, which is the perpendicular distance.
        const float p = std::fabs((-d.y / dl) * u.x + (d.x / dl) * u.y);
        // The two dot products keep the touch's projection between p1 and p2. The strict p < best
        // lets the earlier line win a tie.
        if (p <= maxDis && dot(d, u) >= 0.0f && dot(Point2f{} - d, w) >= 0.0f && p < best) {
            best = p;
            found = static_cast<int>(i);
        }
    }
    return found;
}

int GameRules::checkOnePointMakeLine(Point2f p, std::span<const LinePoint> lines) {
    return checkOnePointMakeLine(p, SegmentView(lines));
}

int GameRules::checkOnePointMakeLine(Point2f p, SegmentView lines) {
    int found = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LinePoint line = lines[i];
        // There is no early exit, so a later match replaces an earlier one.
        if (ifOnLine(line.start, line.end, p, false)) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::vector<Point2f> GameRules::checkLineRight(const LinePoint& l1, const LinePoint& l2,
                                               std::span<const LinePoint> lines, int skip) {
    std::vector<Point2f> problems;
    checkLineRight(l1, l2, SegmentView(lines), skip, problems);
    return problems;
}

void GameRules::checkLineRight(const LinePoint& l1, const LinePoint& l2, SegmentView lines,
                               int skip, std::vector<Point2f>& problems) {
    problems.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A skip of -1 matches no index, so every line is then tested.
        const bool other = static_cast<int>(i) != skip;
        const LinePoint line = lines[i];
        const Point2f v1 = line.start;
        const Point2f v2 = line.end;
        if (other && ifLine_XiangJiao(l1.start, l1.end, v1, v2)) {
            addOnce(problems, lineIntersection(l1.start, l1.end, v1, v2));
        }
        if (other && ifLine_XiangJiao(l2.start, l2.end, v1, v2)) {
            addOnce(problems, lineIntersection(l2.start, l2.end, v1, v2));
        }
        if (ifLine_ChongDie(l1.start, l1.end, v1, v2) && other) {
            addOnce(problems, overlapMiddle(l1, v1, v2));
        }
        if (ifLine_ChongDie(l2.start, l2.end, v1, v2) && other) {
            addOnce(problems, overlapMiddle(l2, v1, v2));
        }
        // This test does not depend on line i and also runs for the skipped line, so a list
        // holding just the dragged line still reports it. addOnce drops the repeats.
        if (ifLine_ChongDie(l1.start, l1.end, l2.start, l2.end)) {
            addOnce(problems, overlapMiddle(l1, l2.start, l2.end));
        }
    }
}

std::vector<LineNumber> GameRules::checkPointsMakeLine(std::span<const Point2f> points,
                                                       std::span<const int> candidates,
                                                       const BoardLine& line) {
    std::vector<int> inside;
    for (const int n : candidates) {
        // A candidate indexes points directly and must be a valid index. Candidates must also be
        // distinct, since a repeated one would give a piece from a point to itself.
        if (ifOnLine(line.pos1, line.pos2, points[n], false)) {
            inside.push_back(n);
        }
    }
    std::vector<LineNumber> pieces;
    if (inside.empty()) {
        return pieces;
    }
    if (line.num1 < line.num2) {
        std::sort(inside.begin(), inside.end());
    } else {
        std::sort(inside.begin(), inside.end(), [](int p, int q) { return p > q; });
    }
    int from = line.num1;
    for (const int n : inside) {
        pieces.push_back({from, n});
        from = n;
    }
    pieces.push_back({from, line.num2});
    return pieces;
}

// Merging first makes the check blind to how a line is cut: 0-2 with 2-4 equals 0-4.
bool GameRules::checkFinish(std::vector<LineNumber> x, std::vector<LineNumber> y) {
    merger_vector(x);
    merger_vector(y);
    if (x.size() != y.size()) {
        return false;
    }
    // One direction is enough: merging leaves no duplicates, so with equal sizes each goal line
    // matches a different line of x and none is left over.
    for (const LineNumber& goal : y) {
        const bool found = std::any_of(x.begin(), x.end(),
                                       [goal](const LineNumber& l) { return sameLine(l, goal); });
        if (!found) {
            return false;
        }
    }
    return true;
}

std::vector<Point2f> GameRules::getPointList(Point2f a, Point2f b, Point2f c, int n) {
    std::vector<Point2f> out;
    getPointList(a, b, c, n, out);
    return out;
}

void GameRules::getPointList(Point2f a, Point2f b, Point2f c, int n, std::vector<Point2f>& out) {
    // Turning by theta about a puts b on the horizontal through a, so h is the signed offset of c
    // from AB. The arc is built in that frame and each point is turned back by -theta.
    const float theta = angleToXAxis(b - a);
    const Point2f turnedB = rotateAbout(b, a, theta);
    const Point2f turnedC = rotateAbout(c, a, theta);
    const float dx = turnedB.x - a.x;
    const float h = turnedC.y - a.y;
    // n must be at least 1, as it is a divisor here and below.
    const float step = static_cast<float>(3.141592653589793 / n);
    out.clear();
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // With n = 2 the angles are 0, half pi and pi, so the offsets are 0, h and nearly 0. The
        // last point therefore meets b only up to rounding.
        const Point2f flat{a.x + dx * static_cast<float>(i) / static_cast<float>(n),
                           a.y + h * std::sin(step * static_cast<float>(i))};
        out.push_back(rotateAbout(flat, a, -theta));
    }
}

bool GameRules::checkPoint(Point2f a, Point2f b, Point2f p, float ratio) {
    const float theta = angleToXAxis(b - a);
    const Point2f turnedB = rotateAbout(b, a, theta);
    const Point2f turnedP = rotateAbout(p, a, theta);
    const float toA = dist(a, turnedP);
    const float toB = dist(turnedB, turnedP);
    const float length = dist(a, turnedB);
    // The difference is signed, so with a positive ratio a projection beyond the nearer end fails.
    // For length 100 and ratio 0.2, x = 30 from a passes and x = 90 fails, being 10 from b.
    if (toA <= toB) {
        return turnedP.x - a.x >= ratio * length;
    }
    return turnedP.x - turnedB.x <= -ratio * length;
}

Point2f GameRules::getSymmetryPoint(Point2f p, float y0) {
    // For p.y = 30 and y0 = 100 this gives 30 + 140 = 170.
    return {p.x, p.y - 2.0f * (p.y - y0)};
}

RectF GameRules::makeRect(Point2f a, Point2f b, Point2f c) {
    std::array<Point2f, 3> points{a, b, c};
    std::sort(points.begin(), points.end(), PointSort_x);
    const float minX = points[0].x;
    const float maxX = points[2].x;
    // The second sort reorders the same array, so the x extremes must be read before it.
    std::sort(points.begin(), points.end(), PointSort_y);
    const float minY = points[0].y;
    const float maxY = points[2].y;
    return {{minX, minY}, maxX - minX, maxY - minY};
}

RectF GameRules::unionRect(std::span<const RectF> rects) {
    if (rects.empty()) {
        return {};
    }
    // Starts from the first rectangle and not from zero, which would pull the point (0, 0) into
    // every union.
    float minX = rects[0].origin.x;
    float minY = rects[0].origin.y;
    float maxX = minX + rects[0].width;
    float maxY = minY + rects[0].height;
    for (const RectF& r : rects.subspan(1)) {
        minX = std::min(minX, r.origin.x);
        minY = std::min(minY, r.origin.y);
        maxX = std::max(maxX, r.origin.x + r.width);
        maxY = std::max(maxY, r.origin.y + r.height);
    }
    return {{minX, minY}, maxX - minX, maxY - minY};
}
