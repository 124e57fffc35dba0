// Gestures of double mode, undo and restart, and the way from a solved level to the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardSession.h"
#include "app/C.h"
#include "core/board/MyControl.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "host/HostAnswers.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "widgets/MyButton.h"

namespace {

// Gives each test a board session of its own. If the session cannot start, the fatal check in
// SetUp keeps the test body from running.
class BoardFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }

    // Opens a level and waits until it has come to rest, so that the first gesture is not lost to
    // the opening animation. The checks are EXPECT because a fatal ASSERT can only be used in a
    // function returning void.
    MyGame* openSettled(int mode, int level, int progress) {
        MyGame* game = session.open(mode, level, progress);
        EXPECT_NE(game, nullptr);
        EXPECT_TRUE(session.settle());
        return game;
    }

    BoardSession session;
};

// In double mode a press may be the first half of a double tap, so a line is grabbed only once the
// finger has stayed down long enough.
TEST_F(BoardFlowTest, DoubleTapSwitchesSetsWhileAHoldDrags) {
    MyGame* game = openSettled(3, 2, 2);
    const engine::Vec2 middle = session.screenOfLineMiddle(0);
    session.doubleTap(middle);
    EXPECT_EQ(game->getActiveSet(), 2);
    EXPECT_EQ(game->getTouchStats().grabs, 0);
    EXPECT_EQ(game->getNowLines(), (std::vector<LineNumber>{{20, 22}}));
    // The sprite lists follow activity, not set number: after the switch getLineSprites holds set
    // 2 and getLineSprites2 holds set 1. The active set lies wholly above the other, lines at 8
    // and points at 9 against 3 and 4.
    for (const MyLine* line : game->getLineSprites()) EXPECT_EQ(line->getLocalZOrder(), 8);
    for (const MyLine* line : game->getLineSprites2()) EXPECT_EQ(line->getLocalZOrder(), 3);
    EXPECT_EQ(game->getPointSprites()[20]->getLocalZOrder(), 9);
    EXPECT_EQ(game->getPointSprites()[0]->getLocalZOrder(), 4);
    ASSERT_TRUE(session.settle());

    // A press held for 0.1 s drags, from where the finger went down.
    const engine::Vec2 line = session.screenOfLineMiddle(0);
    session.down(line);
    // At 60 frames a second, 5 frames are about 0.083 s, short of the 0.1 s hold; two more make
    // about 0.117 s and the drag begins.
    session.step(5);
    EXPECT_FALSE(game->getIsTouching());
    session.step(2);
    EXPECT_TRUE(game->getIsTouching());
    EXPECT_EQ(game->getTouchLineIndex(), 0);
    session.up(line);
    session.step();
}

TEST_F(BoardFlowTest, DoubleModeTapTimingDecides) {
    struct Case {
        const char* what;
        int gapFrames;
        int expectedSet;
    };
    // The taps land on point 12, away from both sets' lines, so only the gap between them decides:
    // 3 frames are 0.05 s, 14 are about 0.23 s.
    for (const Case& c : {Case{"quick second tap", 3, 2}, Case{"second tap too late", 14, 1}}) {
        SCOPED_TRACE(c.what);
        // A new session for each case, since the set switched by the first case would otherwise
        // carry over into the second.
        BoardSession fresh;
        MyGame* game = fresh.open(3, 2, 2);
        ASSERT_TRUE(fresh.settle());
        fresh.doubleTap(fresh.screenOfPoint(12), c.gapFrames);
        EXPECT_EQ(game->getActiveSet(), c.expectedSet);
    }
}

TEST_F(BoardFlowTest, TapThenHoldCancelsTheDoubleTapAndDrags) {
    MyGame* game = openSettled(3, 2, 2);
    const engine::Vec2 line = session.screenOfLineMiddle(0);
    session.down(line);
    session.step(2);
    session.up(line);
    session.step(3);
    session.down(line);
    // The second press comes soon enough to complete a double tap, but staying down for 8 frames,
    // about 0.13 s, turns it into a drag, and the active set remains 1.
    session.step(8);
    EXPECT_EQ(game->getActiveSet(), 1);
    EXPECT_TRUE(game->getIsTouching());
    session.up(line);
    session.step();
    // If the wait for a second tap outlived the drag, the next single tap could be taken for the
    // end of a pair.
    EXPECT_FALSE(game->getControl()->isWaitingSecondTap());
}

TEST_F(BoardFlowTest, ADoubleTapCutsASpringingBandShortAndShowsTheLineInItsInactiveLook) {
    MyGame* game = openSettled(3, 2, 2);
    const engine::Vec2 from = session.screenOfLineMiddle(0);
    // A place between two points, so that letting go there makes no move and the band springs
    // back.
    const engine::Vec2 off =
        (session.screenOfPoint(7) + session.screenOfPoint(8)) * 0.5f + engine::Vec2{0.0f, -40.0f};
    session.down(from);
    session.step(8);
    session.move(off);
    session.step(20);
    session.up(off);
    session.step(30);
    MyLine* line = game->getLineSprites()[0];
    // These checks make sure the double tap below arrives in mid-spring, while the band stands in
    // for the real line, which is fully transparent.
    ASSERT_TRUE(game->getIsReleased());
    ASSERT_FALSE(game->getBandLines().empty());
    ASSERT_EQ(line->getOpacity(), 0);

    session.doubleTap(session.screenOfPoint(12));
    ASSERT_EQ(game->getActiveSet(), 2);
    EXPECT_FALSE(game->getIsTouching());
    // Switching sets removes the band at once, so the line has to be made opaque in the same step;
    // nothing would be left to reveal it later.
    EXPECT_TRUE(game->getBandLines().empty());
    ASSERT_EQ(game->getLineSprites2().size(), 1u);
    // The line that was dragged is now in the second list, because its set has become the inactive
    // one.
    EXPECT_EQ(game->getLineSprites2()[0], line);
    EXPECT_EQ(line->getOpacity(), 255);
    EXPECT_EQ(line->getLocalZOrder(), 3);
    EXPECT_EQ(line->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName(game->getLineFrame2()));
    // The band is gone for good: later frames draw nothing in its place.
    session.step(30);
    EXPECT_TRUE(game->getBandLines().empty());
    EXPECT_EQ(line->getOpacity(), 255);
}

TEST_F(BoardFlowTest, UndoingASetBackIntoTheGoalFinishesHalfASecondLater) {
    session.videoFinishes = false;
    MyGame* game = openSettled(3, 2, 2);
    // Set 2 reaches its half of the goal, then leaves it with one more move.
    session.doubleTap(session.screenOfPoint(12));
    ASSERT_TRUE(session.settle());
    ASSERT_EQ(game->getActiveSet(), 2);
    // Splits 20-22 into 20-12 and 12-22, this set's half of the goal; the next drag bends 20-12
    // over point 15 and spoils it again.
    session.drag(session.lineIndex(20, 22), 12);
    ASSERT_TRUE(session.settle());
    session.drag(session.lineIndex(20, 12), 15);
    ASSERT_EQ(game->getTouchStats().acceptedMoves, 2);
    ASSERT_TRUE(session.settle());
    // Set 1 makes its half; together the sets are not the goal yet.
    session.doubleTap(session.screenOfPoint(12));
    ASSERT_TRUE(session.settle());
    session.drag(session.lineIndex(0, 2), 12);
    ASSERT_EQ(game->getTouchStats().acceptedMoves, 3);
    ASSERT_EQ(game->getTouchStats().finishes, 0);
    ASSERT_TRUE(session.settle());
    // Undo works on the active set, so set 2 has to be active again before the button is pressed.
    session.doubleTap(session.screenOfPoint(12));
    ASSERT_TRUE(session.settle());
    ASSERT_EQ(game->getActiveSet(), 2);

    // Undo on set 2 only: set 1's history stays as it was.
    const std::size_t setOneHistory = game->getHistory().size();
    session.press(game->getGamingLayer()->getBackButton());
    // Each history begins with the starting position, so two moves make three entries and one undo
    // leaves two.
    EXPECT_EQ(game->getHistory2().size(), 2u);
    EXPECT_EQ(game->getHistory().size(), setOneHistory);
    // 28 frames are about 0.47 s, just short of the half second; the next two complete it.
    session.step(28);
    EXPECT_EQ(game->getTouchStats().finishes, 0);
    session.step(2);
    EXPECT_EQ(game->getTouchStats().finishes, 1);
    EXPECT_TRUE(game->getIsLocked());
}

// Runs on the game's own level file, and is skipped when the asset tree has none.
TEST(BoardTutorialFinishTest, ASolvingTutorialMoveLocksTheBoardAndFinishes0_35sLater) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file yet";
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    MyGame* game = session.open(2, 1, 1);
    ASSERT_NE(game, nullptr);
    session.step(200);
    session.drag(session.lineIndex(16, 18), 21);
    ASSERT_EQ(game->getHelpStep(), 2);
    session.step(120);
    // The release is the drag's last frame.
    session.drag(session.lineIndex(18, 21), 23);
    ASSERT_EQ(game->getTouchStats().acceptedMoves, 2);
    // Step 0 means that the tutorial has no further help to show; the board locks at once, while
    // the finish itself is still to come.
    EXPECT_EQ(game->getHelpStep(), 0);
    EXPECT_TRUE(game->getIsLocked());
    EXPECT_EQ(game->getTouchStats().finishes, 0);
    // Locked: a touch on a line grabs nothing while the finish waits.
    session.down(session.screenOfLineMiddle(0));
    session.step();
    EXPECT_FALSE(game->getIsTouching());
    session.up(session.screenOfLineMiddle(0));
    // The delay is pinned to a single frame: no finish after these steps, one finish after the
    // next.
    session.step(18);
    EXPECT_EQ(game->getTouchStats().finishes, 0);
    session.step();
    EXPECT_EQ(game->getTouchStats().finishes, 1);
}

TEST_F(BoardFlowTest, UndoRestoresThePulledLineFromThePullPoint) {
    MyGame* game = openSettled(1, 8, 8);
    // At the start there is nothing to undo.
    game->GameBack();
    // The one entry is the starting position, which undo must never take away.
    EXPECT_EQ(game->getHistory().size(), 1u);
    EXPECT_FALSE(game->getIsTouching());

    session.drag(session.lineIndex(0, 2), 12);
    // Pulling 0-2 onto point 12 replaces it with 0-12 and 12-2.
    ASSERT_EQ(game->getNowLines().size(), 2u);
    ASSERT_TRUE(session.settle());
    session.press(game->getGamingLayer()->getBackButton());
    EXPECT_EQ(game->getNowLines(), (std::vector<LineNumber>{{0, 2}}));
    // One frame into the pull-back the band's middle has left the pull point towards the line.
    const engine::Vec2 pullPoint = game->getPointSprites()[12]->getPosition();
    // Point 1 lies halfway between 0 and 2, so it marks where the band has to end up. A band that
    // began at the line instead of the pull point would fail the comparison below.
    const engine::Vec2 lineMiddle = game->getPointSprites()[1]->getPosition();
    EXPECT_LT(game->bandMiddle().distance(pullPoint), game->bandMiddle().distance(lineMiddle));
    EXPECT_EQ(game->getHistory().size(), 1u);
    EXPECT_EQ(game->getStepCount(), 0);
    // The restored line is hidden behind a band that starts at the pull point.
    EXPECT_EQ(game->getLineSprites()[0]->getOpacity(), 0);
    EXPECT_TRUE(game->getIsReleased());
    // No line ends at point 12 any more, so it drops back to the level of an unused point.
    EXPECT_EQ(game->getPointSprites()[12]->getLocalZOrder(), 1);
    // A band has two pieces, one from each end of the line to the pulled middle.
    ASSERT_EQ(game->getBandLines().size(), 2u);
    bool arc = false;
    // Looks after every frame and stops at the first sight of the flag; 240 frames limit the wait
    // to 4 s.
    for (int i = 0; i < 240 && !arc; ++i) {
        session.step();
        arc = game->getIsBackToMiddle();
    }
    EXPECT_TRUE(arc);
}

TEST_F(BoardFlowTest, RestartRebuildsTheLevelAndKeepsHintModeAndTimers) {
    MyGame* game = openSettled(1, 8, 8);
    game->makeLevelTips();
    ASSERT_TRUE(game->getIsShowTips());
    session.step(120);
    const int playedBefore = game->getPlayTime();
    ASSERT_GT(playedBefore, 1000);
    session.drag(session.lineIndex(0, 2), 12);
    // The drag follows the first hint, which moves the hint index from 0 to 1 and gives the
    // restart something to reset.
    ASSERT_EQ(game->getTipIndex(1), 1);
    ASSERT_TRUE(session.settle());
    session.press(game->getGamingLayer()->getRetryButton());
    session.step(30);
    EXPECT_EQ(game->getNowLines(), (std::vector<LineNumber>{{0, 2}}));
    EXPECT_EQ(game->getHistory().size(), 1u);
    // The hint index returns to the first move while hint mode itself stays on, so the player is
    // led through the level again from the beginning.
    EXPECT_EQ(game->getTipIndex(1), 0);
    EXPECT_TRUE(game->getIsShowTips());
    EXPECT_TRUE(game->getHaveWatchTips());
    // The hint reminder clock runs on through the restart.
    EXPECT_GT(game->getPlayTime(), playedBefore);
    EXPECT_TRUE(session.settle());
    EXPECT_EQ(game->getPointSprites()[0]->getLocalZOrder(), 9);
    EXPECT_EQ(game->getLineSprites().size(), 1u);
    // The rebuilt line is stretched to the distance between its own ends in units of 172, so ends
    // 344 apart give a scale of 2.
    EXPECT_EQ(
        game->getLineSprites()[0]->getScaleX(),
        game->getLineSprites()[0]->getV1().distance(game->getLineSprites()[0]->getV2()) / 172.0f);
}

TEST_F(BoardFlowTest, FirstFinishPaysAndContinueTurnsTheBoard) {
    session.videoFinishes = false;
    MyGame* game = openSettled(1, 3, 3);
    const int gold = GameData::getGold();
    // Kept only to compare addresses later; the old card may be gone by then, so it must not be
    // used through this pointer.
    engine::Node* oldBox = game->getGameBox();
    session.drag(0, 12);
    EXPECT_TRUE(game->getIsLocked());
    // Progress moves from 3 to 4 as soon as the level is solved, before any box or award appears.
    EXPECT_EQ(GameData::getProgress(1), 4);
    EXPECT_TRUE(game->getIsFirstFinish());
    GamingLayer* hud = game->getGamingLayer();
    // Either box may come first: the ad schedule can put a video offer ahead of the finish box, so
    // the loop stops at whichever shows and the offer is then declined.
    for (int i = 0; i < 300 && !hud->getFinishBox() && !WatchVideoBox::sharedBox(); ++i) {
        session.step();
    }
    if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) {
        session.step(30);
        offer->onNotWatchTouch();
        session.step(40);
    }
    ASSERT_NE(hud->getFinishBox(), nullptr);
    EXPECT_EQ(hud->getFinishGold(), C::kLevelGold);
    session.step(30);
    session.press(hud->getContinueButton());
    session.step(90);  // coins fly for 0.7 s, then the board turns
    EXPECT_EQ(GameData::getGold(), gold + C::kLevelGold);
    EXPECT_EQ(game->getLevel(), 4);
    // A different card node shows that the board has turned to a new card instead of refilling the
    // old one.
    EXPECT_NE(game->getGameBox(), oldBox);
    EXPECT_FALSE(game->getIsLocked());
    // The balance is already right at this point; the coin label gets another second to catch up
    // with it.
    session.step(60);
    EXPECT_EQ(hud->getCoinLabel()->getString(), std::to_string(gold + C::kLevelGold));
}

TEST_F(BoardFlowTest, AReplayedLevelPaysNoLevelCoins) {
    // Progress 6 is past level 3, so solving it again is no first finish; it pays nothing and
    // leaves progress where it was.
    MyGame* game = openSettled(1, 3, 6);
    session.drag(0, 12);
    EXPECT_FALSE(game->getIsFirstFinish());
    EXPECT_EQ(GameData::getProgress(1), 6);
    session.autoplay = true;
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 600 && !hud->getFinishBox(); ++i) session.step();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    EXPECT_EQ(hud->getFinishGold(), 0);
}

TEST_F(BoardFlowTest, AWatchedCoinVideoAdds150) {
    MyGame* game = openSettled(1, 3, 3);
    // The offer the board makes when the ad schedule decides on a video.
    game->addChild(WatchVideoBox::create(), 7);
    ASSERT_NE(WatchVideoBox::sharedBox(), nullptr);
    session.autoplay = true;
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 600 && !hud->getFinishBox(); ++i) session.step();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    EXPECT_TRUE(game->getHaveVideoGold());
    EXPECT_EQ(WatchVideoBox::sharedBox(), nullptr);
    // No level was solved here, so the award consists of the video's coins alone.
    EXPECT_EQ(hud->getFinishGold(), C::kVideoGold);
}

TEST_F(BoardFlowTest, DecliningTheVideoShowsTheOrdinaryAward) {
    session.videoFinishes = false;
    MyGame* game = openSettled(1, 3, 3);
    game->addChild(WatchVideoBox::create(), 7);
    session.step(30);
    WatchVideoBox::sharedBox()->onNotWatchTouch();
    // The finish box waits for the offer to go away: it is still absent 20 frames after the
    // refusal and present 20 frames later.
    session.step(20);
    EXPECT_EQ(game->getGamingLayer()->getFinishBox(), nullptr);
    session.step(20);
    ASSERT_NE(game->getGamingLayer()->getFinishBox(), nullptr);
    // The refusal brings no video coins, and without a solved level there are no level coins
    // either.
    EXPECT_EQ(game->getGamingLayer()->getFinishGold(), 0);
}

TEST_F(BoardFlowTest, FinishingTheLastLevelClearsTheMode) {
    MyGame* game = session.open(1, C::kNormalLevelTot, C::kNormalLevelTot);
    ASSERT_NE(game, nullptr);
    // The fixture has no level 82: give the board the figure it needs by hand.
    game->GameFinish();
    // Solving the last level sets progress to 0 instead of counting one past the end, and raises
    // the flag for the all-finished notice.
    EXPECT_EQ(GameData::getProgress(1), 0);
    EXPECT_TRUE(GameData::getShowFinishAll());
    session.autoplay = true;
    for (int i = 0; i < 900; ++i) session.step();
    // With no next level to turn to, the board leaves for level selection; 900 frames give it 15 s
    // to get there.
    EXPECT_THAT(session.events, ::testing::Contains("leave GameLevelLayer"));
}

}  // namespace

namespace {

TEST(BoardShareTest, TheFirstShareJoinsTheFinishBoxAward) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    session.videoFinishes = false;
    MyGame* game = session.open(1, 3, 3);
    ASSERT_TRUE(session.settle());
    session.drag(0, 12);
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 300 && !hud->getFinishBox(); ++i) session.step();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    session.step(30);
    // The award depends on this being the first share, so the flag must still be unset beforehand.
    ASSERT_FALSE(GameData::getIsShare());
    HostAnswers::shareSucceeded();
    EXPECT_TRUE(GameData::getIsShare());
    // The share is reported while the finish box is open, and its coins are added to the amount
    // the box already holds.
    EXPECT_EQ(hud->getFinishGold(), C::kLevelGold + C::kShareGold);
    // A second report changes nothing.
    HostAnswers::shareSucceeded();
    EXPECT_EQ(hud->getFinishGold(), C::kLevelGold + C::kShareGold);
}

TEST(BoardUnlockTest, CopyLevel21WithoutTheUnlockOpensTheDialogAfterOneAndAHalfSeconds) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file yet";
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    int opened = -1;
    int frame = 0;
    // Takes the place of the real unlock dialog and notes the frame in which the board asks for
    // it; the empty node gives the caller something to show.
    LevelExits::unlockBox = [&](engine::Vec2, engine::Vec2) -> std::shared_ptr<engine::Node> {
        opened = frame;
        return engine::Node::create();
    };
    MyGame* game = session.open(2, 20, 20);
    GameData::setIsUnlock(2, false);
    ASSERT_TRUE(session.settle());
    game->GameFinishNext();
    for (; frame < 200 && opened < 0; ++frame) session.step();
    // The hook refers to local variables of this test, so it must not remain installed after they
    // are gone.
    LevelExits::unlockBox = nullptr;
    EXPECT_EQ(game->getLevel(), 21);
    // 1.5 s at 60 frames a second make 90 frames, with two frames of leeway either way. The level
    // is already 21 by then, so the dialog opens over the new board.
    EXPECT_NEAR(opened, 90, 2);  // 1.2 s + 0.3 s
    EXPECT_TRUE(GameData::getInGameUnlock());
}

TEST(BoardModeHelpTest, OfferedPastNormalLevel25WhileTheOtherModesAreUntouched) {
    struct Case {
        const char* what;
        int copyProgress;
        bool offered;
    };
    for (const Case& c : {Case{"modes untouched", 1, true}, Case{"copy played", 2, false}}) {
        SCOPED_TRACE(c.what);
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        GameData::setProgress(2, c.copyProgress);
        // Level 3 is replayed with progress at 27: the offer depends on how far the player has
        // come, not on the level just finished.
        MyGame* game = session.open(1, 3, 27);
        ASSERT_TRUE(session.settle());
        game->GameFinishNext();
        session.step(120);
        MyButton* no = game->getGamingLayer()->getModeHelpNoButton();
        EXPECT_EQ(no != nullptr, c.offered);
        // Where no offer was due there is no box to decline, and the case ends here.
        if (!no) continue;
        EXPECT_TRUE(GameData::getHaveModeHelpBox());
        session.step(30);
        const engine::Vec2 at = testsupport::centreOf(no);
        session.down(at);
        session.up(at);
        session.step(30);
        EXPECT_EQ(game->getGamingLayer()->getModeHelpNoButton(), nullptr);
        // Declining has to keep the player on the board, so no exit to the start menu may have
        // been recorded.
        EXPECT_THAT(session.events, ::testing::Not(::testing::Contains("leave GameStartLayer")));
    }
}

}  // namespace
