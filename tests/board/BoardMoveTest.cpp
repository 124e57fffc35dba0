// Moves through the touch path: accepted pulls and the lines they make, refused pulls that
// spring back, the wrong flags, copy-mode mirrors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardSession.h"
#include "core/BoardPoints.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Sprite.h"
#include "state/GameData.h"

namespace {

using ::testing::ElementsAre;

// Lists the lines in sprite order, so comparing the result with getNowLines() checks more than the
// set of lines: sprite i must also stand for line i.
std::vector<LineNumber> spriteLines(const std::vector<MyLine*>& sprites) {
    std::vector<LineNumber> out;
    for (const MyLine* s : sprites) out.push_back(s->getLineNumber());
    return out;
}

// Holds one session per test. The tests that loop over cases build a fresh session for each case
// instead, so that move counts and history start anew.
class BoardMoveTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test touches a board whose
    // services did not start.
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }

    // Opens a level with the progress set to that same level and waits for its opening to end. The
    // checks are EXPECTs because ASSERT needs a function that returns void, so a failure here does
    // not stop the calling test.
    MyGame* openSettled(int mode, int level) {
        MyGame* game = session.open(mode, level, level);
        EXPECT_NE(game, nullptr);
        EXPECT_TRUE(session.settle());
        return game;
    }

    BoardSession session;
};

// Level 1 of every mode always has the first two themes; elsewhere the two sets of double mode
// never share one, and copy mode's mirrors take the light art of the first set's theme.
TEST(BoardArtTest, ThemesOfTheFirstLevelAndOfTheTwoSets) {
    struct Case {
        int mode;
        int level;
        const char* pointFrame2;  // expected second point frame; null: any other theme's
    };
    for (const Case& c :
         {Case{1, 1, ""}, Case{2, 1, "point_1_light.png"}, Case{3, 1, "point_2_light.png"},
          Case{3, 2, nullptr}, Case{2, 2, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        // Declared inside the loop so that its destructor resets the process-wide hooks, bridge
        // and sound player before the next case sets them again.
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        MyGame* game = session.open(c.mode, c.level, c.level);
        ASSERT_NE(game, nullptr);
        const int first = game->getArtIndex(1);
        if (c.level == 1) {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(game->getPointFrame(), "point_1.png");
            EXPECT_EQ(game->getPointFrame2(), c.pointFrame2);
            if (c.mode == 3) {
                EXPECT_EQ(game->getArtIndex(2), 1);
            }
        } else if (c.mode == 3) {
            // The frame names count from 1 while art indexes count from 0: a second set with index
            // 1 gives point_2_light.png, as in the level 1 row for double mode.
            EXPECT_NE(game->getArtIndex(2), first);
            EXPECT_EQ(game->getPointFrame2(),
                      "point_" + std::to_string(game->getArtIndex(2) + 1) + "_light.png");
        } else {
            // Copy mode has no theme of its own for the mirrors, so both names come from the first
            // set's index: index 0 would give point_1_light.png and line_1_light.png.
            EXPECT_EQ(game->getPointFrame2(), "point_" + std::to_string(first + 1) + "_light.png");
            EXPECT_EQ(game->getLineFrame2(), "line_" + std::to_string(first + 1) + "_light.png");
        }
    }
}

TEST_F(BoardMoveTest, PullSplitsTheLineAndRecordsTheMove) {
    MyGame* game = openSettled(1, 3);
    session.drag(session.lineIndex(0, 2), 12);
    EXPECT_THAT(game->getNowLines(), ElementsAre(LineNumber{0, 12}, LineNumber{2, 12}));
    EXPECT_EQ(spriteLines(game->getLineSprites()), game->getNowLines());
    ASSERT_EQ(game->getHistory().size(), 2u);
    EXPECT_EQ(game->getHistory().back().movePoint, 12);
    EXPECT_EQ(game->getPointSprites()[12]->getLocalZOrder(), 9);
    EXPECT_THAT(session.events, ::testing::Contains("move 1 3 0 2 12"));
    EXPECT_THAT(session.events, ::testing::Contains("solved 1 3"));
}

// The examples of the move: active points cut the new lines, a new point cuts the line it
// lies in.
TEST_F(BoardMoveTest, PointsCutNewLinesAndANewPointCutsItsLine) {
    // The points are numbered by rows of five. On level 4, pulling 0-4 to 24 makes 0-24 and 4-24,
    // which pass through 12 and 14 and are cut there, while 12-14 stays. On level 7, pulling 10-14
    // to 2 makes 10-2 and 14-2, and point 2 cuts the line from 0 to 4 into 0-2 and 4-2.
    struct Case {
        int level;
        LineNumber pulled;
        int target;
        std::vector<LineNumber> expected;
    };
    const std::vector<Case> cases = {
        {4, {0, 4}, 24, {{12, 14}, {0, 12}, {12, 24}, {4, 14}, {14, 24}}},
        {7, {10, 14}, 2, {{0, 2}, {4, 2}, {10, 2}, {14, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        BoardSession fresh;
        ASSERT_TRUE(fresh.ok());
        MyGame* game = fresh.open(1, c.level, c.level);
        ASSERT_TRUE(fresh.settle());
        fresh.drag(fresh.lineIndex(c.pulled.num1, c.pulled.num2), c.target);
        // Checked before the lines, so that a refused pull is reported as such and not as a
        // puzzling difference between two lists.
        ASSERT_EQ(game->getTouchStats().acceptedMoves, 1);
        std::vector<LineNumber> got = game->getNowLines();
        // Puts the smaller end first in each line, then orders the lines by first and second end.
        // An expected {4, 2} thus equals a {2, 4} on the board, and the order in which cuts were
        // made does not matter.
        auto sorted = [](std::vector<LineNumber> v) {
            for (auto& l : v)
                if (l.num1 > l.num2) std::swap(l.num1, l.num2);
            std::sort(v.begin(), v.end(), [](auto a, auto b) {
                return a.num1 != b.num1 ? a.num1 < b.num1 : a.num2 < b.num2;
            });
            return v;
        };
        EXPECT_EQ(sorted(got), sorted(c.expected));
        // Compared unsorted on purpose: whatever order the cuts leave, sprites and lines must
        // agree index by index.
        EXPECT_EQ(spriteLines(game->getLineSprites()), game->getNowLines());
    }
}

TEST_F(BoardMoveTest, RefusedPullsSpringBackAndChangeNothing) {
    // Each case names one reason for refusal. Pulling 0-1 to 20, for example, would lay 0-20 along
    // the first column, where the overlap arises.
    struct Case {
        const char* what;
        int level;
        LineNumber pulled;
        int target;  // -1: released between points
    };
    const std::vector<Case> cases = {
        {"overlap", 5, {0, 1}, 20},
        {"crossing", 6, {0, 2}, 12},
        {"off any point", 3, {0, 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardSession fresh;
        ASSERT_TRUE(fresh.ok());
        MyGame* game = fresh.open(1, c.level, c.level);
        ASSERT_TRUE(fresh.settle());
        const std::vector<LineNumber> before = game->getNowLines();
        const int index = fresh.lineIndex(c.pulled.num1, c.pulled.num2);
        if (c.target >= 0) {
            fresh.drag(index, c.target);
        } else {
            const engine::Vec2 from = fresh.screenOfLineMiddle(index);
            // Halfway between the neighbours 7 and 8 and then 40 units off their row, so that the
            // finger is let go away from both points.
            const engine::Vec2 off = (fresh.screenOfPoint(7) + fresh.screenOfPoint(8)) * 0.5f +
                                     engine::Vec2{0.0f, -40.0f};
            fresh.down(from);
            fresh.move(off);
            fresh.step(20);
            fresh.up(off);
            fresh.step();
        }
        EXPECT_EQ(game->getTouchStats().rejectedMoves, 1);
        EXPECT_EQ(game->getNowLines(), before);
        // The single entry is the one the board opens with; a refused pull must add nothing to
        // undo.
        EXPECT_EQ(game->getHistory().size(), 1u);
        // The band springs back: straight pieces first, then the arc, then it rests.
        EXPECT_TRUE(game->getIsReleased());
        // The board still counts as touching while the band returns, which is why code that waits
        // on a drag has to look at getIsReleased() as well.
        EXPECT_TRUE(game->getIsTouching());
        bool sawArc = false;
        // Stops on the first frame of the arc, so the checks below see the band while it is still
        // moving. The limit of 240 frames keeps a band that never returns from hanging the test.
        for (int i = 0; i < 240 && !sawArc; ++i) {
            fresh.step();
            sawArc = game->getIsBackToMiddle();
        }
        EXPECT_TRUE(sawArc);
        EXPECT_EQ(game->getBandLines().size(), 10u);
        // The pulled line's own sprite stays hidden as long as the ten band pieces stand in for
        // it; showing both would draw the line twice.
        EXPECT_EQ(game->getLineSprites()[index]->getOpacity(), 0);
        EXPECT_TRUE(game->getWrongFlags().empty());
    }
}

// Pulling 0-2 to 12 on level 6 is the crossing case. The finger snaps to the point at once, but
// the flags wait for the marker, so the two are checked separately.
TEST_F(BoardMoveTest, WrongFlagsAppearOnlyOnceTheMarkerRestsOnThePoint) {
    MyGame* game = openSettled(1, 6);
    const engine::Vec2 from = session.screenOfLineMiddle(session.lineIndex(0, 2));
    const engine::Vec2 to = session.screenOfPoint(12);
    session.down(from);
    session.move(to);
    // The finger is there at once; the marker still glides on the mouse joint.
    session.step();
    EXPECT_EQ(game->getTouchPointIndex(), 12);
    EXPECT_GT(game->markerDistanceToSnappedPoint(), 10.0f);
    EXPECT_TRUE(game->getWrongFlags().empty());
    // Whenever flags show, the marker is within 10 units of the point; once it rests, they show.
    for (int frame = 0; frame < 120; ++frame) {
        // Checked in one direction only: flags imply a near marker. A near marker without flags is
        // allowed on the way, and the checks after the loop demand the flag once it rests.
        if (!game->getWrongFlags().empty()) {
            EXPECT_LE(game->markerDistanceToSnappedPoint(), 10.0f) << "frame " << frame;
        }
        session.step();
    }
    EXPECT_LT(game->markerDistanceToSnappedPoint(), 1.0f);
    EXPECT_EQ(game->getWrongFlags().size(), 1u);
    session.up(to);
    session.step();
    EXPECT_EQ(game->getTouchStats().rejectedMoves, 1);
}

TEST_F(BoardMoveTest, ReleasingBeforeTheFlagsAppearStillRunsTheCrossingCheck) {
    MyGame* game = openSettled(1, 6);
    const engine::Vec2 to = session.screenOfPoint(12);
    session.down(session.screenOfLineMiddle(session.lineIndex(0, 2)));
    session.move(to);
    session.step();
    // Guards the point of the test: with flags already up, the release would only repeat the
    // previous test.
    ASSERT_TRUE(game->getWrongFlags().empty());
    session.up(to);
    session.step();
    // The refusal has to come from a check made at release, since no flag had yet marked the move
    // as wrong.
    EXPECT_EQ(game->getTouchStats().rejectedMoves, 1);
    EXPECT_EQ(game->getTouchStats().acceptedMoves, 0);
}

TEST_F(BoardMoveTest, DraggingOverTheLinesOwnEndDoesNotSnap) {
    MyGame* game = openSettled(1, 3);
    session.down(session.screenOfLineMiddle(0));
    session.move(session.screenOfPoint(2));
    session.step();
    EXPECT_EQ(game->getTouchPointIndex(), -1);
    session.move(session.screenOfPoint(7));
    session.step();
    EXPECT_EQ(game->getTouchPointIndex(), 7);
    session.up(session.screenOfPoint(7));
    session.step();
}

TEST_F(BoardMoveTest, ATouchOnALinesEndGrabsNothing) {
    MyGame* game = openSettled(1, 3);
    const engine::Vec2 end = session.screenOfPoint(0) + engine::Vec2{30.0f, 0.0f};
    session.down(end);
    session.step();
    EXPECT_FALSE(game->getIsTouching());
    EXPECT_EQ(game->getTouchStats().refusedGrabs, 1);
    session.up(end);
}

TEST_F(BoardMoveTest, CopyModeMirrorsFollowEveryMove) {
    MyGame* game = openSettled(2, 2);
    // Mirrors both ends of each line and keeps the order of lines and ends, so mirror sprite i is
    // compared with the mirror of line i.
    auto mirrors = [](const std::vector<LineNumber>& lines) {
        std::vector<LineNumber> out;
        for (const LineNumber& l : lines) out.push_back({mirrorPoint(l.num1), mirrorPoint(l.num2)});
        return out;
    };
    EXPECT_EQ(spriteLines(game->getLineSprites2()), mirrors(game->getNowLines()));
    session.down(session.screenOfLineMiddle(0));
    session.move(session.screenOfPoint(12));
    session.step(3);
    // Mid-drag: the mirror marker follows the marker about the middle row.
    ASSERT_NE(game->getTouchMarker2(), nullptr);
    const float y12 = game->getPointSprites()[12]->getPositionY();
    EXPECT_FLOAT_EQ(game->getTouchMarker2()->getPositionX(),
                    game->getTouchMarker()->getPositionX());
    // Point 12 lies in the middle row, so its height is the axis. With the axis at 500, a marker
    // at 650 needs its mirror at 350; x is the same for both.
    EXPECT_NEAR(game->getTouchMarker2()->getPositionY(),
                2 * y12 - game->getTouchMarker()->getPositionY(), 1e-3);
    // Gives the marker time to reach point 12 before the release.
    session.step(60);
    session.up(session.screenOfPoint(12));
    session.step();
    ASSERT_EQ(game->getTouchStats().acceptedMoves, 1);
    EXPECT_EQ(spriteLines(game->getLineSprites2()), mirrors(game->getNowLines()));
    for (const MyLine* line : game->getLineSprites2()) EXPECT_EQ(line->getLocalZOrder(), 3);
    // Orders after the move: mirror lines at 3, point 20 just over them at 4, and point 12, where
    // the new lines meet, at 9.
    EXPECT_EQ(game->getPointSprites()[20]->getLocalZOrder(), 4);
    EXPECT_EQ(game->getPointSprites()[12]->getLocalZOrder(), 9);
    EXPECT_THAT(session.events, ::testing::Contains("solved 2 2"));
}

}  // namespace
