#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "CorePrinters.h"
#include "core/BoardGrid.h"
#include "core/BoardPoints.h"
#include "core/GameFunction.h"
#include "core/Geometry.h"

namespace {

using ::testing::ElementsAre;

TEST(BoardPoints, NumberingRunsRowByRowFromTheTopLeft) {
    EXPECT_EQ(pointRow(0), 0);
    EXPECT_EQ(pointColumn(4), 4);
    EXPECT_EQ(pointRow(20), 4);
    EXPECT_EQ(pointColumn(20), 0);
    EXPECT_EQ(pointRow(12), 2);
    EXPECT_EQ(pointColumn(12), 2);
    EXPECT_FALSE(isBoardPoint(-1));
    EXPECT_FALSE(isBoardPoint(25));
}

TEST(BoardPoints, MirrorReflectsTheRowAboutTheMiddle) {
    const int pairs[][2] = {{0, 20},  {7, 17},  {12, 12}, {2, 22}, {10, 10},
                            {11, 11}, {14, 14}, {19, 9},  {24, 4}};
    for (const auto& p : pairs) {
        EXPECT_EQ(mirrorPoint(p[0]), p[1]) << p[0];
        EXPECT_EQ(mirrorPoint(p[1]), p[0]) << p[1];
    }
    for (int n = 0; n < kPointCount; ++n) {
        EXPECT_EQ(pointColumn(mirrorPoint(n)), pointColumn(n));
        EXPECT_EQ(pointRow(mirrorPoint(n)), 4 - pointRow(n));
    }
}

TEST(BoardGrid, CardLayoutMatchesTheHud) {
    const BoardGrid g = BoardGrid::forCard(956.0f, 1100.0f);
    EXPECT_FLOAT_EQ(g.step, 172.08f);
    EXPECT_FLOAT_EQ(g.origin.x, 133.84f);
    EXPECT_FLOAT_EQ(g.origin.y, 1100.0f - 133.84f);
    const Point2f p = g.position(13);  // row 2, column 3
    EXPECT_FLOAT_EQ(p.x, 133.84f + 3 * 172.08f);
    EXPECT_FLOAT_EQ(p.y, 1100.0f - 133.84f - 2 * 172.08f);
}

TEST(OnLine, StrictExcludesTheEndsInclusiveKeepsThem) {
    const Point2f a{0, 0}, b{10, 0};
    EXPECT_FALSE(ifOnLine(a, b, a, false));
    EXPECT_TRUE(ifOnLine(a, b, a, true));
    EXPECT_FALSE(ifOnLine(a, b, b, false));
    EXPECT_TRUE(ifOnLine(a, b, {5, 0}, false));
    EXPECT_FALSE(ifOnLine(a, b, {11, 0}, true));  // on the extension
    // The tolerance is on the distance sum: 0.3 off the middle of a 10-long segment adds ~0.018.
    EXPECT_TRUE(ifOnLine(a, b, {5, 0.2f}, false));
    EXPECT_FALSE(ifOnLine(a, b, {5, 0.3f}, false));
}

TEST(LineAngle, VerticalAndHorizontalHaveFixedValuesOthersPointLeft) {
    EXPECT_EQ(getLineAngle({0, 0}, {0.01f, 5}), 0.0f);
    EXPECT_EQ(getLineAngle({0, 0}, {5, 0.01f}), 90.0f);
    // Either orientation gives the same value: the vector from the right end to the left one.
    EXPECT_NEAR(getLineAngle({0, 0}, {1, 1}), 135.0f, 1e-4);
    EXPECT_NEAR(getLineAngle({1, 1}, {0, 0}), 135.0f, 1e-4);
    EXPECT_NEAR(getLineAngle({0, 0}, {1, -1}), -135.0f, 1e-4);
}

struct SegmentPair {
    const char* name;  // what the case shows
    Point2f a, b, c, d;
    bool cross;    // ifLine_XiangJiao
    bool overlap;  // ifLine_ChongDie
};

class SegmentPairs : public ::testing::TestWithParam<SegmentPair> {};

TEST_P(SegmentPairs, CrossAndOverlapAreJudgedApart) {
    const SegmentPair& c = GetParam();
    EXPECT_EQ(ifLine_XiangJiao(c.a, c.b, c.c, c.d), c.cross) << c.name;
    EXPECT_EQ(ifLine_XiangJiao(c.c, c.d, c.a, c.b), c.cross) << c.name << " swapped";
    EXPECT_EQ(ifLine_ChongDie(c.a, c.b, c.c, c.d), c.overlap) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentPairs,
    ::testing::Values(
        SegmentPair{"diagonals of a square", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, false},
        SegmentPair{"L: shared end", {0, 0}, {2, 0}, {0, 0}, {0, 2}, false, false},
        SegmentPair{"T: end strictly inside", {0, 0}, {2, 0}, {1, 0}, {1, 2}, false, false},
        SegmentPair{"apart", {0, 0}, {1, 0}, {2, 1}, {3, 5}, false, false},
        SegmentPair{"would cross if longer", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, false},
        SegmentPair{"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, true},
        SegmentPair{"collinear touching", {0, 0}, {1, 0}, {1, 0}, {2, 0}, false, false},
        SegmentPair{"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false, false},
        SegmentPair{"parallel apart", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, false},
        SegmentPair{"vertical overlap", {3, 0}, {3, 2}, {3, 1}, {3, 5}, false, true},
        SegmentPair{"diagonal overlap", {0, 0}, {4, 4}, {2, 2}, {6, 6}, false, true},
        SegmentPair{"one inside the other", {0, 0}, {4, 0}, {1, 0}, {2, 0}, false, true},
        SegmentPair{"same segment reversed", {0, 0}, {4, 0}, {4, 0}, {0, 0}, false, true}));

TEST(Crossing, CollinearGridSegmentsNeverCrossWhateverTheRounding) {
    // On this card size the positions of a diagonal are not exactly evenly spaced in float, so
    // the cross product of two collinear segments is rounding noise rather than 0.
    const auto pos = BoardGrid::forCard(613.48f, 858.872f).positions();
    EXPECT_FALSE(ifLine_XiangJiao(pos[0], pos[6], pos[18], pos[12]));
    EXPECT_FALSE(ifLine_XiangJiao(pos[3], pos[7], pos[15], pos[11]));
    EXPECT_FALSE(ifLine_XiangJiao(pos[4], pos[8], pos[16], pos[20]));
    // Real crossings on the same grid still count.
    EXPECT_TRUE(ifLine_XiangJiao(pos[0], pos[24], pos[4], pos[20]));
    EXPECT_TRUE(ifLine_XiangJiao(pos[0], pos[6], pos[1], pos[5]));
}

TEST(Crossing, IntersectionPointUsesTheParameterAlongTheFirstSegment) {
    const Point2f p = lineIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0});
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_EQ(lineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}), (Point2f{0, 0}));
}

TEST(SharedPoints, OrderIsCDThenAB) {
    // C and D on AB come first, then A and B on CD, each once.
    EXPECT_THAT(pointOnLine({0, 0}, {2, 0}, {1, 0}, {3, 0}),
                ElementsAre(Point2f{1, 0}, Point2f{2, 0}));
    EXPECT_THAT(pointOnLine({1, 0}, {3, 0}, {0, 0}, {2, 0}),
                ElementsAre(Point2f{2, 0}, Point2f{1, 0}));
    EXPECT_THAT(pointOnLine({0, 0}, {1, 0}, {1, 0}, {2, 0}), ElementsAre(Point2f{1, 0}));
    EXPECT_THAT(pointOnLine({0, 0}, {1, 0}, {0, 1}, {1, 1}), ElementsAre());
}

TEST(PointSorts, AscendingByCoordinate) {
    std::vector<Point2f> pts{{3, 1}, {1, 3}, {2, 2}};
    std::sort(pts.begin(), pts.end(), PointSort_x);
    EXPECT_THAT(pts, ElementsAre(Point2f{1, 3}, Point2f{2, 2}, Point2f{3, 1}));
    std::sort(pts.begin(), pts.end(), PointSort_y);
    EXPECT_THAT(pts, ElementsAre(Point2f{3, 1}, Point2f{2, 2}, Point2f{1, 3}));
}

TEST(CheckInLine, OnTheInfiniteLineThroughTwoGridPoints) {
    struct Case {
        int a, b, c;
        bool on;
    };
    const Case cases[] = {
        {0, 6, 18, true},   // diagonal
        {0, 7, 14, true},   // knight-like slope 1/2
        {0, 7, 13, false},  //
        {0, 2, 4, true},    // row, beyond b
        {0, 2, 5, false},   // next row
        {1, 11, 21, true},  // column
        {6, 18, 6, true},   // an end itself
        {6, 18, 8, false},  // same row as a, not on the diagonal
        {20, 16, 4, true},  // anti-diagonal
        {20, 16, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFunction::checkInLine(c.a, c.b, c.c), c.on)
            << c.a << "," << c.b << "," << c.c;
    }
}

struct MergeCase {
    std::vector<LineNumber> in;
    std::vector<LineNumber> out;
};

class Merging : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merging, MergesCollinearTouchingOrOverlappingLines) {
    std::vector<LineNumber> lines = GetParam().in;
    merger_vector(lines);
    EXPECT_EQ(lines, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Merging,
    ::testing::Values(
        MergeCase{{{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {{0, 4}}},
        MergeCase{{{0, 6}, {6, 12}}, {{0, 12}}}, MergeCase{{{0, 1}, {5, 6}}, {{0, 1}, {5, 6}}},
        MergeCase{{{2, 0}, {2, 0}}, {{0, 2}}},
        // Unmerged lines keep place and orientation; the merged one is written small first.
        MergeCase{{{7, 2}, {4, 3}, {10, 14}, {3, 1}}, {{7, 2}, {1, 4}, {10, 14}}},
        // A merge can enable an earlier pair: the scan restarts from the front.
        MergeCase{{{0, 1}, {2, 3}, {1, 2}}, {{0, 3}}},
        MergeCase{{{4, 3}, {0, 1}, {2, 1}, {3, 2}}, {{0, 4}}},
        // Same number range but not collinear: (0,12) and (6,10) do not merge.
        MergeCase{{{0, 12}, {6, 10}}, {{0, 12}, {6, 10}}},
        // Collinear with a gap between: the ranges do not meet.
        MergeCase{{{0, 6}, {18, 24}}, {{0, 6}, {18, 24}}}, MergeCase{{}, {}}));

}  // namespace
