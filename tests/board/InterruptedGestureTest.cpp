// Gestures that something else ends before the finger is lifted: an undo or a restart tapped
// with a second finger during a drag, and the return from the background during a drag. The
// finger's real lift afterwards belongs to a finished gesture and does nothing. The board is
// single-touch: a second finger on it during a gesture neither grabs nor disturbs the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoardSession.h"
#include "core/board/MyControl.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "ingame/GamingLayer.h"
#include "widgets/MyButton.h"

namespace {

constexpr int kSecondFinger = 4;

int moveEvents(const BoardSession& session) {
    return static_cast<int>(
        std::count_if(session.events.begin(), session.events.end(),
                      [](const std::string& e) { return e.starts_with("move "); }));
}

// A board on `level` of `mode` (progress there), ready for touches; null when it did not open.
MyGame* openSettled(BoardSession& session, int mode, int level) {
    if (!session.ok()) {
        ADD_FAILURE() << session.error();
        return nullptr;
    }
    MyGame* game = session.open(mode, level, level);
    if (game == nullptr || !session.settle()) {
        ADD_FAILURE() << "the board did not open and settle";
        return nullptr;
    }
    return game;
}

// Puts the finger down at `from` and drags it to `to` in a few steps, where it rests a second.
// `holdFrames` pass before the first step (double mode's hold before a drag).
void dragAndHold(BoardSession& session, engine::Vec2 from, engine::Vec2 to, int holdFrames = 1) {
    session.down(from);
    session.step(holdFrames);
    for (int i = 1; i <= 6; ++i) {
        session.move(from + (to - from) * (static_cast<float>(i) / 6.0f));
        session.step();
    }
    session.step(60);
}

TEST(InterruptedGestureTest, UndoOrRestartDuringADragEndsTheGrabAndTheLiftPullsNothing) {
    struct Case {
        const char* what;
        MyButton* (GamingLayer::*button)() const;
    };
    for (const Case& c : {Case{"undo", &GamingLayer::getBackButton},
                          Case{"restart", &GamingLayer::getRetryButton}}) {
        SCOPED_TRACE(c.what);
        BoardSession session;
        MyGame* game = openSettled(session, 1, 8);  // one line (0, 2)
        ASSERT_NE(game, nullptr);
        session.drag(session.lineIndex(0, 2), 12);
        ASSERT_EQ(game->getNowLines().size(), 2u);
        ASSERT_TRUE(session.settle());

        // Grab the first line and rest on point 10, a pull the line (0, 2) could make too.
        const engine::Vec2 to = session.screenOfPoint(10);
        dragAndHold(session, session.screenOfLineMiddle(0), to);
        ASSERT_EQ(game->getTouchPointIndex(), 10);
        const int movesBefore = moveEvents(session);

        session.tapWithSecondFinger((game->getGamingLayer()->*c.button)());
        EXPECT_EQ(game->getTouchLineIndex(), -1);
        EXPECT_EQ(game->getTouchMarker(), nullptr);
        EXPECT_FALSE(game->getControl()->isBoardTouching());

        session.move(to);
        session.step();
        session.up(to);
        session.step(60);
        EXPECT_EQ(moveEvents(session), movesBefore);
        EXPECT_EQ(game->getNowLines(), (std::vector<LineNumber>{{0, 2}}));
        EXPECT_TRUE(session.settle());
        EXPECT_EQ(game->getNowLines(), (std::vector<LineNumber>{{0, 2}}));
    }
}

TEST(InterruptedGestureTest, ASecondFingerOnTheBoardDuringADragNeitherGrabsNorDisturbsIt) {
    struct Case {
        const char* what;
        int mode;
        int level;
        int end1, end2;  // the first finger's line
        int draggedTo;   // the point it rests on
        int secondLine;  // the line under the second finger, by index
    };
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    for (const Case& c : {Case{"normal, on the other line", 1, 7, 10, 14, 2, 0},
                          Case{"copy, on the dragged line itself", 2, 2, 0, 2, 12, 0},
                          Case{"double, held on the dragged line", 3, 2, 0, 2, 12, 0}}) {
        SCOPED_TRACE(c.what);
        BoardSession session;
        MyGame* game = openSettled(session, c.mode, c.level);
        ASSERT_NE(game, nullptr);
        const int line = session.lineIndex(c.end1, c.end2);
        ASSERT_GE(line, 0);
        const engine::Vec2 to = session.screenOfPoint(c.draggedTo);
        const engine::Vec2 second = session.screenOfLineMiddle(c.secondLine);
        dragAndHold(session, session.screenOfLineMiddle(line), to, 10);
        ASSERT_EQ(game->getTouchLineIndex(), line);
        ASSERT_EQ(game->getTouchPointIndex(), c.draggedTo);
        const int grabs = game->getTouchStats().grabs;

        // The second finger goes down, stays past double mode's hold, wanders and lifts.
        events.touchBegan(kSecondFinger, second);
        session.step(20);
        EXPECT_EQ(game->getTouchStats().grabs, grabs);
        EXPECT_EQ(game->getTouchLineIndex(), line);
        events.touchMoved(kSecondFinger, session.screenOfPoint(24));
        session.step(20);
        EXPECT_EQ(game->getTouchPointIndex(), c.draggedTo);
        events.touchEnded(kSecondFinger, session.screenOfPoint(24));
        session.step(20);
        EXPECT_EQ(moveEvents(session), 0);
        EXPECT_TRUE(game->getControl()->isBoardTouching());
        EXPECT_FALSE(game->getControl()->isWaitingSecondTap());

        // The first finger still leads its band and makes its pull.
        session.move(to);
        session.step();
        session.up(to);
        session.step(60);
        ASSERT_EQ(moveEvents(session), 1);
        const std::string pull = "move " + std::to_string(c.mode) + " " + std::to_string(c.level) +
                                 " " + std::to_string(c.end1) + " " + std::to_string(c.end2) + " " +
                                 std::to_string(c.draggedTo);
        EXPECT_NE(std::find(session.events.begin(), session.events.end(), pull),
                  session.events.end())
            << pull;
        EXPECT_EQ(game->getTouchStats().grabs, grabs);
        ASSERT_TRUE(session.settle());
        if (c.mode == 3) {
            // A double tap still switches the sets.
            session.doubleTap(session.screenOfPoint(12));
            EXPECT_EQ(game->getActiveSet(), 2);
        }
    }
}

TEST(InterruptedGestureTest, TheLiftAfterAForegroundReturnIsNoTapInDoubleMode) {
    BoardSession session;
    MyGame* game = openSettled(session, 3, 2);
    ASSERT_NE(game, nullptr);
    const engine::Vec2 line = session.screenOfLineMiddle(0);
    session.down(line);
    session.step(8);
    ASSERT_TRUE(game->getIsTouching());

    // Back from the background: the drag is finished there and then.
    game->checkOnTouchEnded();
    session.step();
    EXPECT_FALSE(game->getControl()->isBoardTouching());

    // The finger's real lift, then one quick tap: no double tap.
    session.up(line);
    session.step(3);
    EXPECT_FALSE(game->getControl()->isWaitingSecondTap());
    session.tap(session.screenOfPoint(12));
    session.step(20);
    EXPECT_EQ(game->getActiveSet(), 1);
    EXPECT_EQ(game->getTouchStats().switches, 0);

    // A real double tap still switches.
    session.doubleTap(session.screenOfPoint(12));
    EXPECT_EQ(game->getActiveSet(), 2);
}

TEST(InterruptedGestureTest, ACancelledTouchSpringsTheBandBackAndIsNoTap) {
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    constexpr int kFinger = 3;  // the session's own finger
    {
        SCOPED_TRACE("a drag resting on a point");
        BoardSession session;
        MyGame* game = openSettled(session, 1, 8);
        ASSERT_NE(game, nullptr);
        const engine::Vec2 to = session.screenOfPoint(12);
        dragAndHold(session, session.screenOfLineMiddle(0), to);
        ASSERT_EQ(game->getTouchPointIndex(), 12);
        events.touchCancelled(kFinger, to);
        session.step();
        EXPECT_EQ(moveEvents(session), 0);
        EXPECT_TRUE(game->getIsReleased());
        EXPECT_EQ(game->getTouchMarker(), nullptr);
        EXPECT_FALSE(game->getControl()->isBoardTouching());
        ASSERT_TRUE(session.settle());
        session.drag(0, 12);
        EXPECT_EQ(moveEvents(session), 1);
    }
    {
        SCOPED_TRACE("a double-mode press before its hold");
        BoardSession session;
        MyGame* game = openSettled(session, 3, 2);
        ASSERT_NE(game, nullptr);
        const engine::Vec2 at = session.screenOfLineMiddle(0);
        session.down(at);
        session.step(2);
        events.touchCancelled(kFinger, at);
        session.step(10);
        EXPECT_FALSE(game->getIsTouching());
        EXPECT_FALSE(game->getControl()->isWaitingSecondTap());
        session.tap(at);
        session.step(20);
        EXPECT_EQ(game->getActiveSet(), 1);
    }
}

}  // namespace
