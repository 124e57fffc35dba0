// Drawn frames of the board at the moments a player watches most closely, written as PNG files
// under <build>/screenshots/board for a person to look at; the test checks that the board drew
// something there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "board/BoardScreenshotFixture.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"

namespace fs = std::filesystem;

namespace {

class BoardScreenshotTest : public BoardScreenshotFixture {
protected:
    BoardScreenshotTest() : BoardScreenshotFixture("board") {}
};

TEST_F(BoardScreenshotTest, CopyModeMidDrag) {
    MyGame* game = session.open(2, 2, 2);
    ASSERT_TRUE(session.settle());
    const engine::Vec2 from = session.screenOfLineMiddle(0);
    const engine::Vec2 to = session.screenOfPoint(12);
    session.down(from);
    session.move(from + (to - from) * 0.5f);
    session.step(6);
    session.move(to);
    session.step(4);
    ASSERT_NE(game->getTouchMarker2(), nullptr);
    shoot("copy_mid_drag");
}

TEST_F(BoardScreenshotTest, RejectedBandSpringsBack) {
    MyGame* game = session.open(1, 6, 6);
    ASSERT_TRUE(session.settle());
    session.drag(session.lineIndex(0, 2), 12);
    session.step(2);
    ASSERT_TRUE(game->getIsReleased());
    shoot("band_springing_back");
    for (int i = 0; i < 240 && !game->getIsBackToMiddle(); ++i) session.step();
    session.step(2);
    shoot("band_vibrating");
}

TEST_F(BoardScreenshotTest, DoubleModeAfterASwitch) {
    MyGame* game = session.open(3, 2, 2);
    ASSERT_TRUE(session.settle());
    session.doubleTap(session.screenOfPoint(12));
    ASSERT_EQ(game->getActiveSet(), 2);
    session.step(40);
    shoot("double_after_switch");
}

TEST_F(BoardScreenshotTest, FinishShineFinishBoxAndBoardChange) {
    session.videoFinishes = false;
    MyGame* game = session.open(1, 3, 3);
    ASSERT_TRUE(session.settle());
    session.drag(0, 12);
    ASSERT_TRUE(game->getIsLocked());
    session.step(28);  // the light waits 0.3 s, then crosses
    shoot("finish_shine");
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 300 && !hud->getFinishBox(); ++i) session.step();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    session.step(40);
    shoot("finish_box");
    session.press(hud->getContinueButton());
    // Closing, coin flight (0.7 s), then the board change: halfway is 0.75 s into it.
    for (int i = 0; i < 200 && game->getLevel() == 3; ++i) session.step();
    session.step(44);
    shoot("board_change_halfway");
}

// Boards opened one after another on one session, a drag made on each: the last shows only
// its own lines and beads.
TEST_F(BoardScreenshotTest, ThirdBoardInARowOnOneSession) {
    for (int mode : {1, 1, 2}) {
        MyGame* game = session.open(mode, mode == 1 ? 8 : 2, 8);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.settle());
        session.drag(session.lineIndex(0, 2), 5);
        ASSERT_EQ(game->getTouchStats().grabs, 1);
        session.step(60);
    }
    shoot("third_board_in_a_row");
}

TEST(BoardTutorialScreenshotTest, NormalLevelOneSecondStep) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file yet";
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Renderer* renderer = testsupport::ScreenshotView::get().renderer.get();
    if (!renderer) GTEST_SKIP() << "no OpenGL ES 3 context";
    engine::Director::getInstance().setFrameSize(540, 960);
    engine::Director::getInstance().setRenderer(renderer);
    MyGame* game = session.open(1, 1, 1);
    session.step(60 * 8 + 30);
    ASSERT_EQ(game->getHelpStep(), 2);
    const fs::path path =
        testsupport::ScreenshotView::folder("board") / "tutorial_normal_step_2.png";
    session.step();
    EXPECT_TRUE(renderer->saveScreenshot(path.string()));
    engine::Director::getInstance().setRenderer(nullptr);
}

}  // namespace
