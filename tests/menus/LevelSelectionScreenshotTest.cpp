// Drawn frames of level selection and its dialogs, written as PNG files under
// <build>/screenshots/menus for a person to look at; the test checks that something was drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/C.h"
#include "board/BoardSession.h"
#include "board/ScreenshotView.h"
#include "dialogs/UnlockBox.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "support/SceneBounds.h"
#include "widgets/ScaleButton.h"

namespace fs = std::filesystem;

namespace {

class LevelSelectionScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        renderer = testsupport::ScreenshotView::get().renderer.get();
        if (!renderer) GTEST_SKIP() << "no OpenGL ES 3 context";
        engine::Director::getInstance().setFrameSize(540, 960);
        engine::Director::getInstance().setRenderer(renderer);
        installMenuExits();
        folder = testsupport::ScreenshotView::folder("menus");
    }
    void TearDown() override {
        removeMenuExits();
        engine::Director::getInstance().setRenderer(nullptr);
    }

    GameLevelLayer* show(int mode, int progress, int lastLevel, int gold) {
        GameData::setMode(mode);
        GameData::setProgress(mode, progress);
        GameData::setLastLevel(lastLevel);
        GameData::setIsUnlock(2, false);
        GameData::setIsUnlock(3, false);
        GameData::setGold(gold);
        engine::Director::getInstance().replaceScene(GameLevelLayer::createScene());
        session.step(70);
        return GameLevelLayer::sharedLayer();
    }
    // Draws one more frame and writes it; checks the frame is not blank and the screen laid out.
    // A frame caught while the pages slide (moved by the page view, not by actions) only
    // has to show something.
    void shoot(const std::string& name, bool atRest = true) {
        session.step();
        const std::string path = (folder / (name + ".png")).string();
        ASSERT_TRUE(renderer->saveScreenshot(path)) << path;
        EXPECT_GT(renderer->lastFrameStats().quads, 10) << name;
        // What has come to rest stands inside the screen, and no two buttons share a spot.
        if (!atRest) return;
        for (const std::string& problem :
             scenebounds::runningSceneProblems([&] { session.step(); }))
            ADD_FAILURE() << name << ": " << problem;
    }

    BoardSession session{BoardSession::gameLevels()};
    engine::Renderer* renderer = nullptr;
    fs::path folder;
};

TEST_F(LevelSelectionScreenshotTest, EachModeOnThePageOfItsProgress) {
    show(1, 8, 8, 1250);
    shoot("levels_normal");
    show(2, 21, 21, 1250);
    shoot("levels_copy_locked");
    show(3, 0, 93, 1250);
    shoot("levels_double_all_cleared");
}

TEST_F(LevelSelectionScreenshotTest, FlyingInAndTurningAPage) {
    GameData::setMode(1);
    GameData::setProgress(1, 30);
    GameData::setLastLevel(30);
    engine::Director::getInstance().replaceScene(GameLevelLayer::createScene());
    session.step(12);
    shoot("levels_flying_in");
    GameLevelLayer* layer = show(1, 30, 30, 100);
    ASSERT_NE(layer, nullptr);
    session.press(layer->getRightArrow());
    session.step(10);
    shoot("levels_turning_page", false);
}

TEST_F(LevelSelectionScreenshotTest, UnlockDialogOpenAndSpringingOpen) {
    GameLevelLayer* layer = show(2, 21, 21, 620);
    ASSERT_NE(layer, nullptr);
    session.press(layer->getLevelButton(21));
    session.step(30);
    shoot("unlock_box");
    session.press(UnlockBox::sharedLayer()->getUnlockButton());
    session.step(72);
    shoot("unlock_box_open_lock");
    session.step(140);
    shoot("levels_copy_after_unlock");
}

TEST_F(LevelSelectionScreenshotTest, UnlockDialogShortOfCoins) {
    GameLevelLayer* layer = show(3, 21, 21, 120);
    ASSERT_NE(layer, nullptr);
    session.press(layer->getLevelButton(21));
    session.step(30);
    shoot("unlock_box_short_of_coins");
}

// The dialog a level opens past the free levels, with the balance over the level's counter.
TEST_F(LevelSelectionScreenshotTest, UnlockDialogInALevel) {
    ASSERT_NE(session.open(2, 20, 20), nullptr);
    GameData::setIsUnlock(2, false);
    GameData::setGold(640);
    ASSERT_TRUE(session.settle());
    session.autoplay = true;
    for (int i = 0; i < 6000 && session.autoplayer().stats().continues == 0; ++i) session.step();
    session.autoplay = false;
    for (int i = 0; i < 600 && UnlockBox::sharedLayer() == nullptr; ++i) session.step();
    ASSERT_NE(UnlockBox::sharedLayer(), nullptr);
    session.step(30);
    shoot("unlock_box_in_level");
}

TEST_F(LevelSelectionScreenshotTest, ClearedAllDialog) {
    GameData::setShowFinishAll(true);
    show(1, 0, 82, 900);
    session.step(30);
    shoot("cleared_all");
}

}  // namespace
