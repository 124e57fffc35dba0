// Geometric cases whose answer is known exactly, evaluated on the board's real point positions.
// The positions are float multiples of a step such as 172.08 that float cannot hold exactly, so
// a collinear cross product or an on-line distance sum comes out as rounding noise around the
// exact value, and the answer depends on every rounding being the same. The suite runs this
// table in every build and, cross-compiled, on arm64 under an emulator: a compiler that fused
// a multiply and an add (a different rounding) would change answers here first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorePrinters.h"
#include "core/BoardGrid.h"
#include "core/GameRules.h"
#include "core/Geometry.h"

namespace {

// Card sizes the board is laid out on: the shipped card, and the scaled cards of other screens.
const BoardGrid kGrids[] = {
    BoardGrid::forCard(956.0f, 980.0f),
    BoardGrid::forCard(613.48f, 858.872f),
    BoardGrid::forCard(1434.0f, 1470.0f),
    BoardGrid::forCard(777.7f, 801.3f),
};

struct SegmentCase {
    const char* name;              // what the case shows
    int a, b, c, d;                // segments AB and CD, by point number
    bool cross;                    // ifLine_XiangJiao: a proper crossing
    bool overlap;                  // ifLine_ChongDie: a shared stretch of positive length
    std::vector<int> sharedOrder;  // pointOnLine, by point number, in its order
};

const SegmentCase kSegmentCases[] = {
    {"collinear along a row, apart", 0, 1, 3, 4, false, false, {}},
    {"collinear along a row, touching at an end", 0, 2, 2, 4, false, false, {2}},
    {"collinear along a row, overlapping", 0, 3, 1, 4, false, true, {1, 3}},
    {"collinear along a column, overlapping", 2, 17, 7, 22, false, true, {7, 17}},
    {"collinear diagonal, overlapping", 0, 12, 6, 18, false, true, {6, 12}},
    {"collinear diagonal, one inside the other", 0, 24, 6, 12, false, true, {6, 12}},
    {"collinear anti-diagonal, touching at an end", 4, 12, 12, 20, false, false, {12}},
    {"collinear at slope 1:2, overlapping", 0, 22, 11, 22, false, true, {11, 22}},
    {"collinear at slope 1:2, touching at an end", 0, 11, 11, 22, false, false, {11}},
    {"collinear at slope 2:1, overlapping", 5, 19, 12, 19, false, true, {12, 19}},
    {"crossing at an end point: an end inside a row", 0, 4, 2, 22, false, false, {2}},
    {"crossing at an end point: an end inside a diagonal", 0, 24, 12, 14, false, false, {12}},
    {"crossing at an end point: an end inside a slope 1:2", 0, 22, 11, 14, false, false, {11}},
    {"shared end, different directions", 0, 6, 6, 2, false, false, {6}},
    {"crossing at a grid point both pass", 0, 24, 4, 20, true, false, {}},
    {"crossing between grid points", 0, 6, 1, 5, true, false, {}},
    {"crossing of two slopes 2:1 at their middles", 10, 4, 0, 14, true, false, {}},
    {"parallel rows, apart", 0, 4, 5, 9, false, false, {}},
    {"parallel diagonals, apart", 0, 6, 1, 7, false, false, {}},
    {"parallel slopes 1:2, apart", 0, 11, 1, 12, false, false, {}},
    {"would cross if longer", 0, 1, 7, 17, false, false, {}},
};

std::vector<Point2f> positionsOf(const BoardGrid& grid, const std::vector<int>& points) {
    std::vector<Point2f> out;
    for (const int n : points) out.push_back(grid.position(n));
    return out;
}

TEST(ExactGeometry, SegmentPairsOnTheBoardGridHaveTheirExactAnswers) {
    for (const BoardGrid& grid : kGrids) {
        for (const SegmentCase& k : kSegmentCases) {
            const Point2f a = grid.position(k.a), b = grid.position(k.b);
            const Point2f c = grid.position(k.c), d = grid.position(k.d);
            const std::string where =
                std::string(k.name) + " (step " + std::to_string(grid.step) + ")";
            EXPECT_EQ(ifLine_XiangJiao(a, b, c, d), k.cross) << where;
            EXPECT_EQ(ifLine_XiangJiao(c, d, a, b), k.cross) << where << ", swapped";
            EXPECT_EQ(ifLine_XiangJiao(b, a, d, c), k.cross) << where << ", reversed";
            EXPECT_EQ(ifLine_ChongDie(a, b, c, d), k.overlap) << where;
            EXPECT_EQ(ifLine_ChongDie(c, d, a, b), k.overlap) << where << ", swapped";
            EXPECT_EQ(pointOnLine(a, b, c, d), positionsOf(grid, k.sharedOrder)) << where;
        }
    }
}

struct OnLineCase {
    const char* name;  // what the case shows
    int a, b, p;       // segment AB and point P, by point number
    bool inside;       // ifOnLine(a, b, p, false): strictly inside
    bool onSegment;    // ifOnLine(a, b, p, true): anywhere on the closed segment
};

const OnLineCase kOnLineCases[] = {
    {"middle of a row", 0, 4, 2, true, true},
    {"middle of the long diagonal", 0, 24, 12, true, true},
    {"a quarter along the anti-diagonal", 20, 4, 16, true, true},
    {"middle of a slope 1:2", 0, 22, 11, true, true},
    {"middle of a slope 2:1", 0, 14, 7, true, true},
    {"an end", 0, 24, 24, false, true},
    {"the other end", 0, 24, 0, false, true},
    {"beside a slope 2:3, no grid point lies on it", 0, 13, 7, false, false},
    {"on the line's extension", 0, 12, 18, false, false},
    {"next to a diagonal", 0, 24, 7, false, false},
};

TEST(ExactGeometry, PointsOnLinesOfTheBoardGridHaveTheirExactAnswers) {
    for (const BoardGrid& grid : kGrids) {
        for (const OnLineCase& k : kOnLineCases) {
            const Point2f a = grid.position(k.a), b = grid.position(k.b), p = grid.position(k.p);
            const std::string where =
                std::string(k.name) + " (step " + std::to_string(grid.step) + ")";
            EXPECT_EQ(ifOnLine(a, b, p, false), k.inside) << where;
            EXPECT_EQ(ifOnLine(b, a, p, false), k.inside) << where << ", reversed";
            EXPECT_EQ(ifOnLine(a, b, p, true), k.onSegment) << where;
            // A point strictly inside a line is what cuts it when a pull ends there.
            const std::vector<LinePoint> lines{{a, b}};
            EXPECT_EQ(GameRules::checkOnePointMakeLine(p, lines), k.inside ? 0 : -1) << where;
        }
    }
}

TEST(ExactGeometry, CollinearGridLinesHaveOneDirection) {
    // The parallel test compares direction values within 0.01 degrees; along one straight line
    // of the grid every piece must land well inside that, whatever the rounding of its ends.
    const int lines[][3] = {{0, 6, 24}, {4, 8, 20}, {0, 11, 22}, {5, 12, 19}, {2, 7, 22}};
    for (const BoardGrid& grid : kGrids) {
        for (const auto& l : lines) {
            const Point2f p = grid.position(l[0]), q = grid.position(l[1]), r = grid.position(l[2]);
            EXPECT_NEAR(getLineAngle(p, q), getLineAngle(q, r), 1e-3) << l[0] << " " << l[2];
            EXPECT_NEAR(getLineAngle(p, q), getLineAngle(r, p), 1e-3) << l[0] << " " << l[2];
        }
    }
}

struct TouchCase {
    const char* name;  // what the case shows
    Point2f touch;     // where the finger lands
    int grabbed;       // the line it takes, or -1
};

// A line 1024 long from (0, 100) to (1024, 100): its middle part starts 64 in from each end
// (at x = 64 and x = 960), and every value of the grab test is exact in float here, so the
// boundaries themselves are known exactly.
const TouchCase kTouchCases[] = {
    {"on the line's middle", {512, 100}, 0},
    {"exactly the grab distance above", {512, 170}, 0},
    {"exactly the grab distance below", {512, 30}, 0},
    {"just beyond the grab distance", {512, 170.00002f}, -1},
    {"exactly where the middle part starts", {64, 140}, 0},
    {"exactly where the middle part ends", {960, 140}, 0},
    {"just before the middle part", {63.99999f, 140}, -1},
    {"just after the middle part", {960.0001f, 140}, -1},
};

TEST(ExactGeometry, GrabBoundariesAreInclusive) {
    const std::vector<LinePoint> lines{{{0, 100}, {1024, 100}}};
    for (const TouchCase& k : kTouchCases) {
        EXPECT_EQ(GameRules::checkTouchInLine(k.touch, lines), k.grabbed) << k.name;
    }
}

// Touches that lie on a slanted line's grab boundary, 70 units off, and markers that lie 84
// units (the snap radius) from a point, to float precision, on the shipped card. Whether each
// is inside or out is decided by the last bit of a distance, so the expected answer is that of
// the float expressions evaluated as written, one rounding per operation, which x86-64 gives.
// A fused multiply-add (the default of GCC on arm64 and of the phone's clang) flips every one
// of these answers.
struct BoundaryTouch {
    int a, b;       // the line, by point number
    Point2f touch;  // where the finger lands
    int grabbed;    // 0 when the line is taken, -1 when not
};

const BoundaryTouch kBoundaryTouches[] = {
    {0, 8, {0x1.2963d4p+9f, 0x1.7f2662p+9f}, -1},
    {0, 9, {0x1.6ff1dcp+9f, 0x1.7fe6a8p+9f}, 0},
    {0, 11, {0x1.6e2a06p+7f, 0x1.279356p+9f}, 0},
    {0, 11, {0x1.458288p+8f, 0x1.35ac28p+9f}, 0},
};

struct BoundaryMarker {
    int point;       // the point, by number
    Point2f marker;  // the marker's position
    bool beyond;     // dist(marker, point) > 84: the point does not take the marker
};

const BoundaryMarker kBoundaryMarkers[] = {
    {18, {0x1.2dbe1ap+9f, 0x1.8fcffp+8f}, false},
    {18, {0x1.525252p+9f, 0x1.999c04p+8f}, true},
    {23, {0x1.2dbe1ap+9f, 0x1.c776eap+7f}, false},
};

TEST(ExactGeometry, RoundingOnTheGrabAndSnapBoundariesIsTheSameOnEveryProcessor) {
    const BoardGrid grid = BoardGrid::forCard(956.0f, 980.0f);
    for (const BoundaryTouch& k : kBoundaryTouches) {
        const std::vector<LinePoint> lines{{grid.position(k.a), grid.position(k.b)}};
        EXPECT_EQ(GameRules::checkTouchInLine(k.touch, lines), k.grabbed)
            << "line " << k.a << "-" << k.b;
    }
    for (const BoundaryMarker& k : kBoundaryMarkers) {
        EXPECT_EQ(dist(k.marker, grid.position(k.point)) > 84.0f, k.beyond) << "point " << k.point;
    }
}

}  // namespace
