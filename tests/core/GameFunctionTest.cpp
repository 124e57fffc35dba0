#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "CorePrinters.h"
#include "core/BoardGrid.h"
#include "core/GameFunction.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::array<Point2f, kPointCount> kPos = BoardGrid::defaults().positions();

LinePoint segment(int a, int b) {
    return {kPos[a], kPos[b]};
}

TEST(TouchInLine, OnlyTheMiddlePartOfALineGrabs) {
    // 172 long: 64 units at each end do not count.
    const std::vector<LinePoint> line{{{0, 0}, {172, 0}}};
    struct Case {
        Point2f touch;
        int grabbed;
    };
    const Case cases[] = {
        {{50, 0}, -1},   // within the end margin
        {{122, 0}, -1},  // the other end margin
        {{86, 69}, 0},   // middle, 69 to the side
        {{86, -70}, 0},  // exactly the threshold
        {{86, 71}, -1},  // too far to the side
        {{64, 10}, 0},   // right at the start of the grabbable part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFunction::checkTouchInLine(c.touch, line), c.grabbed)
            << c.touch.x << "," << c.touch.y;
    }
    // A line shorter than 170 keeps only 45 units at each end.
    const std::vector<LinePoint> shortLine{{{0, 0}, {160, 0}}};
    EXPECT_EQ(GameFunction::checkTouchInLine({50, 0}, shortLine), 0);
    EXPECT_EQ(GameFunction::checkTouchInLine({40, 0}, shortLine), -1);
}

TEST(TouchInLine, NearerLineWinsEarlierOnATie) {
    const std::vector<LinePoint> lines{{{0, 0}, {400, 0}}, {{0, 20}, {400, 20}}};
    EXPECT_EQ(GameFunction::checkTouchInLine({200, 8}, lines), 0);
    EXPECT_EQ(GameFunction::checkTouchInLine({200, 12}, lines), 1);
    EXPECT_EQ(GameFunction::checkTouchInLine({200, 10}, lines), 0);
    EXPECT_EQ(GameFunction::checkTouchInLine({200, 10}, {}), -1);
}

TEST(OnePointMakeLine, TakesTheLastLineHoldingThePointStrictly) {
    const std::vector<LinePoint> lines{segment(0, 24), segment(10, 14), segment(12, 13)};
    EXPECT_EQ(GameFunction::checkOnePointMakeLine(kPos[12], lines), 1);
    EXPECT_EQ(GameFunction::checkOnePointMakeLine(kPos[6], lines), 0);
    EXPECT_EQ(GameFunction::checkOnePointMakeLine(kPos[14], lines), -1);  // an end only
}

TEST(LineRight, TouchingAnotherLineAtItsEndIsFine) {
    // Pull (0, 2) onto 12: the new segments meet (12, 22) only at its end 12.
    const std::vector<LinePoint> lines{segment(0, 2), segment(12, 22)};
    EXPECT_THAT(GameFunction::checkLineRight(segment(12, 0), segment(12, 2), lines, 0), IsEmpty());
}

TEST(LineRight, PullOntoTheLinesOwnExtensionReportsTheOverlapOnce) {
    // Pull (0, 1) onto 2: the two new segments 2-0 and 2-1 share the stretch 2-1.
    const std::vector<LinePoint> lines{segment(0, 1), segment(10, 14)};
    const auto problems = GameFunction::checkLineRight(segment(2, 0), segment(2, 1), lines, 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_FLOAT_EQ(problems[0].x, (kPos[1].x + kPos[2].x) * 0.5f);
    EXPECT_FLOAT_EQ(problems[0].y, kPos[1].y);
}

TEST(LineRight, ReportsCrossingsAndOverlapsWithOtherLinesOnly) {
    // Pull (10, 12) onto 2: 2-10 crosses (5, 7) at point 6 (inside both); 2-12 passes through
    // 7, an end of (5, 7), which is only a touch.
    std::vector<LinePoint> lines{segment(10, 12), segment(5, 7)};
    auto problems = GameFunction::checkLineRight(segment(2, 10), segment(2, 12), lines, 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NEAR(problems[0].x, kPos[6].x, 1e-3);
    EXPECT_NEAR(problems[0].y, kPos[6].y, 1e-3);
    // A line along a new segment: (7, 17) runs along 2-12 from 7 to 12.
    lines.push_back(segment(7, 17));
    problems = GameFunction::checkLineRight(segment(2, 10), segment(2, 12), lines, 0);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_FLOAT_EQ(problems[1].x, kPos[7].x);
    EXPECT_FLOAT_EQ(problems[1].y, (kPos[7].y + kPos[12].y) * 0.5f);
    // Skipping (5, 7) instead drops its crossing; the overlap with (7, 17) stays.
    EXPECT_THAT(GameFunction::checkLineRight(segment(2, 10), segment(2, 12), lines, 1).size(), 1u);
}

TEST(LineRight, ProblemPointsComeLineByLineFirstSegmentFirst) {
    // Pull (0, 4) onto 22: both new segments cross (10, 14) (at 11 and 13) and (15, 19) (half
    // way between 16 and 17, and between 17 and 18).
    const std::vector<LinePoint> lines{segment(10, 14), segment(0, 4), segment(15, 19)};
    const auto problems = GameFunction::checkLineRight(segment(22, 0), segment(22, 4), lines, 1);
    const float half = 0.5f * BoardGrid::defaults().step;
    const Point2f expected[] = {
        kPos[11], kPos[13], {kPos[16].x + half, kPos[16].y}, {kPos[17].x + half, kPos[17].y}};
    ASSERT_EQ(problems.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(problems[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(problems[i].y, expected[i].y, 1e-3) << i;
    }
}

TEST(PointsMakeLine, CutsAtCandidatesInsideInOrderFromNum1) {
    struct Case {
        LineNumber line;
        std::vector<int> candidates;
        std::vector<LineNumber> pieces;
    };
    const Case cases[] = {
        {{0, 4}, {1, 2, 3}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {{24, 0}, {6, 12, 18}, {{24, 18}, {18, 12}, {12, 6}, {6, 0}}},
        {{0, 4}, {0, 4, 7, 9}, {}},  // ends and points off the line do not cut
        {{4, 0}, {0, 2, 11}, {{4, 2}, {2, 0}}},
        {{2, 22}, {}, {}},
    };
    for (const Case& c : cases) {
        const BoardLine line{c.line.num1, c.line.num2, kPos[c.line.num1], kPos[c.line.num2]};
        EXPECT_EQ(GameFunction::checkPointsMakeLine(kPos, c.candidates, line), c.pieces)
            << c.line.num1 << "-" << c.line.num2;
    }
}

TEST(Finish, EqualAsMergedSetsOfLines) {
    struct Case {
        std::vector<LineNumber> board;
        std::vector<LineNumber> goal;
        bool solved;
    };
    const Case cases[] = {
        {{{0, 2}}, {{0, 1}, {1, 2}}, true},
        {{{0, 1}}, {{1, 0}}, true},
        {{{0, 1}}, {{0, 1}, {2, 3}}, false},
        // The goal in another order and orientation.
        {{{12, 2}, {0, 12}, {0, 2}}, {{0, 2}, {2, 12}, {12, 0}}, true},
        // A board drawn in collinear pieces matches the goal's long line.
        {{{0, 6}, {12, 18}, {6, 12}, {18, 24}, {4, 20}}, {{20, 4}, {24, 0}}, true},
        {{{0, 1}, {0, 1}}, {{0, 1}}, true},
        {{{0, 1}, {5, 6}}, {{0, 1}, {6, 7}}, false},
        {{{0, 1}, {1, 2}}, {{0, 1}, {1, 7}}, false},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFunction::checkFinish(c.board, c.goal), c.solved)
            << ::testing::PrintToString(c.board) << " vs " << ::testing::PrintToString(c.goal);
    }
}

TEST(PointList, HalfSineArcFromAToB) {
    const auto flat = GameFunction::getPointList({0, 0}, {100, 0}, {50, 0}, 10);
    ASSERT_EQ(flat.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(flat[i].x, 10.0f * i, 1e-3) << i;
        EXPECT_NEAR(flat[i].y, 0.0f, 1e-3) << i;
    }
    // A vertical line bulging to the left: the middle point reaches C.
    const auto arc = GameFunction::getPointList({10, 10}, {10, 110}, {-20, 60}, 10);
    ASSERT_EQ(arc.size(), 11u);
    EXPECT_NEAR(arc[0].x, 10.0f, 1e-3);
    EXPECT_NEAR(arc[0].y, 10.0f, 1e-3);
    EXPECT_NEAR(arc[5].x, -20.0f, 1e-3);
    EXPECT_NEAR(arc[5].y, 60.0f, 1e-3);
    EXPECT_NEAR(arc[10].x, 10.0f, 1e-3);
    EXPECT_NEAR(arc[10].y, 110.0f, 1e-3);
}

TEST(BackToMiddle, ProjectionMustBeRatioFromTheNearerEnd) {
    struct Case {
        Point2f p;
        bool back;
    };
    const Case cases[] = {{{50, 30}, true}, {{40, 0}, false}, {{46, 5}, true},
                          {{56, 0}, false}, {{54, -5}, true}, {{150, 0}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameFunction::checkPoint({0, 0}, {100, 0}, c.p, 0.45f), c.back) << c.p.x;
        EXPECT_EQ(GameFunction::checkPoint({100, 0}, {0, 0}, c.p, 0.45f), c.back) << c.p.x;
        // The same on a turned line: (0,0)-(0,100) with the point turned along.
        EXPECT_EQ(GameFunction::checkPoint({0, 0}, {0, 100}, {-c.p.y, c.p.x}, 0.45f), c.back)
            << c.p.x;
    }
}

TEST(SmallHelpers, MirrorRectanglesAndLinePlacement) {
    EXPECT_EQ(GameFunction::getSymmetryPoint({3, 10}, 4), (Point2f{3, -2}));
    EXPECT_EQ(GameFunction::makeRect({3, 1}, {1, 5}, {2, 2}), (RectF{{1, 1}, 2, 4}));
    EXPECT_EQ(GameFunction::unionRect({}), RectF{});
    const RectF rects[] = {{{0, 0}, 2, 2}, {{-1, 1}, 1, 5}};
    EXPECT_EQ(GameFunction::unionRect(rects), (RectF{{-1, 0}, 3, 6}));

    const LineSpriteTransform h = GameFunction::lineTransform({0, 0}, {344, 0});
    EXPECT_EQ(h.position, (Point2f{172, 0}));
    EXPECT_FLOAT_EQ(h.rotation, 0.0f);
    EXPECT_FLOAT_EQ(h.scaleX, 2.0f);
    // Pointing up: the engine turns clockwise-positive, so the art is turned by -90.
    EXPECT_FLOAT_EQ(GameFunction::lineTransform({0, 0}, {0, 172}).rotation, -90.0f);
    EXPECT_FLOAT_EQ(GameFunction::lineTransform({0, 0}, {-10, -10}).rotation, 135.0f);
}

}  // namespace
