// Drawn frames of the screens between levels, written as PNG files under
// <build>/screenshots/ingame for a person to look at: the goal figure swapping in its window,
// the mode help box, and a finish box that pays nothing. Each test checks that the frame drew
// something.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/BoardSession.h"
#include "board/ScreenshotView.h"
#include "core/board/MyGame.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Director.h"
#include "engine/StaticMethodBridge.h"
#include "engine/render/Renderer.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "support/NodeCentre.h"

namespace {

constexpr int kFramesPerSecond = 60;

class LevelScreensScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        renderer = testsupport::ScreenshotView::get().renderer.get();
        if (!renderer) GTEST_SKIP() << "no OpenGL ES 3 context";
        engine::Director::getInstance().setFrameSize(540, 960);
        engine::Director::getInstance().setRenderer(renderer);
        folder = testsupport::ScreenshotView::folder("ingame");
        session.videoFinishes = false;
    }
    void TearDown() override { engine::Director::getInstance().setRenderer(nullptr); }

    void shoot(const std::string& name) {
        session.step();
        const std::string path = (folder / (name + ".png")).string();
        ASSERT_TRUE(renderer->saveScreenshot(path)) << path;
        EXPECT_GT(renderer->lastFrameStats().quads, 20) << name;
    }

    BoardSession session;
    engine::Renderer* renderer = nullptr;
    std::filesystem::path folder;
};

TEST_F(LevelScreensScreenshotTest, AReplayedLevelsFinishBoxAndTheGoalSwap) {
    MyGame* game = session.open(1, 3, 6);
    ASSERT_TRUE(session.settle());
    session.drag(0, 12);
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 300 && !hud->getFinishBox(); ++i) {
        if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) offer->onNotWatchTouch();
        session.step();
    }
    ASSERT_NE(hud->getFinishBox(), nullptr);
    session.step(40);
    shoot("finish_box_no_award");
    MyButton* next = hud->getContinueButton();
    const engine::Vec2 at = testsupport::centreOf(next);
    session.down(at);
    session.up(at);
    while (game->getLevel() == 3) session.step();
    session.step(kFramesPerSecond / 3);  // the old figure on its way up
    shoot("goal_swap_rising");
    session.step(kFramesPerSecond * 2 / 3);  // the new figure on its way down
    shoot("goal_swap_falling");
}

TEST_F(LevelScreensScreenshotTest, AFirstFinishWithTheMessengerInstalled) {
    auto bridge = std::make_shared<engine::DesktopMethodBridge>();
    const std::string host = "com/vorlanti/tangloom/AppActivity";
    bridge->registerVoid(host, "showUnityAds", "()V", [](auto) {});
    bridge->registerVoid(host, "showAdmobInterstitialAds", "()V", [](auto) {});
    bridge->registerBool(host, "checkHaveWeixin", "()Z", [](auto) { return true; });
    engine::StaticMethodBridge::setPlatform(bridge);
    MyGame* game = session.open(1, 3, 3);
    ASSERT_TRUE(session.settle());
    session.drag(0, 12);
    GamingLayer* hud = game->getGamingLayer();
    for (int i = 0; i < 300 && !hud->getFinishBox(); ++i) {
        if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) offer->onNotWatchTouch();
        session.step();
    }
    ASSERT_NE(hud->getFinishBox(), nullptr);
    session.step(40);
    shoot("finish_box_messenger");
}

TEST_F(LevelScreensScreenshotTest, ModeHelpBox) {
    MyGame* game = session.open(1, 3, 27);
    ASSERT_TRUE(session.settle());
    game->GameFinishNext();
    session.step(kFramesPerSecond * 3 / 2 + 30);
    ASSERT_NE(game->getGamingLayer()->getModeHelpNoButton(), nullptr);
    shoot("mode_help_box");
}

}  // namespace
