// The level's exits lead to the menus once they are installed: the settings overlay's quit to
// level selection, the mode help box's yes to the start scene, and the unlock dialog on the
// board. Without them the level stays where it is and only logs where it would go.
#include <gtest/gtest.h>

#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/DialogExits.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "dialogs/UnlockBox.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "ingame/GamingLayer.h"
#include "ingame/LevelExits.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

// A test here opens a level or calls a hook, steps the session so that boxes and scene changes can
// run, then asks the Director which scene is running. The hooks belong to LevelExits and not to
// the fixture, so a test that wants them installs them itself.
class MenuExitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }
    // The hooks would otherwise outlast the test, and the last test below depends on finding none
    // of them set.
    void TearDown() override { removeMenuExits(); }

    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    // Matches a whole event line exactly, anywhere among the events the session has gathered so
    // far.
    bool logged(const std::string& line) const {
        for (const std::string& event : session.events)
            if (event == line) return true;
        return false;
    }

    BoardSession session{BoardSession::gameLevels()};
};

TEST_F(MenuExitsTest, InstalledHooksMakeTheMenusAndRemovedOnesNothing) {
    installMenuExits();
    // These are assertions that end the test, so an empty hook is never called further down.
    ASSERT_TRUE(LevelExits::levelSelectionScene);
    ASSERT_TRUE(LevelExits::startScene);
    ASSERT_TRUE(LevelExits::unlockBox);
    EXPECT_EQ(LevelExits::levelSelectionScene()->getName(), "GameLevelLayer");
    EXPECT_EQ(LevelExits::startScene()->getName(), "GameStartLayer");
    EXPECT_NE(dynamic_cast<UnlockBox*>(LevelExits::unlockBox({0, 0}, {0, 0}).get()), nullptr);
    removeMenuExits();
    EXPECT_FALSE(LevelExits::levelSelectionScene);
    EXPECT_FALSE(LevelExits::startScene);
    EXPECT_FALSE(LevelExits::unlockBox);
}

TEST_F(MenuExitsTest, QuittingALevelOpensLevelSelectionOnItsPage) {
    installMenuExits();
    ASSERT_NE(session.open(1, 30, 31), nullptr);
    ASSERT_TRUE(session.settle());
    session.tap(GamingLayer::sharedLayer()->getSetButton());
    session.step(30);
    ASSERT_NE(GameSetLayer::sharedLayer(), nullptr);
    session.tap(GameSetLayer::sharedLayer()->getQuitButton());
    session.step();
    ASSERT_EQ(running()->getName(), "GameLevelLayer");
    GameLevelLayer* layer = GameLevelLayer::sharedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 2);
    session.step(62);
    // With progress 30, level 31 is the next one to play and still opens, while 32 stays locked.
    // Both are read after the extra 62 frames and not right after the scene change.
    EXPECT_TRUE(layer->getLevelButton(31)->isEnabled());
    EXPECT_FALSE(layer->getLevelButton(32)->isEnabled());
}

TEST_F(MenuExitsTest, AcceptingTheModeHelpBoxGoesToTheStartScene) {
    installMenuExits();
    ASSERT_NE(session.open(1, 30, 31), nullptr);
    ASSERT_TRUE(session.settle());
    GamingLayer::sharedLayer()->showModeHelpBox();
    session.step(30);
    MyButton* no = GamingLayer::sharedLayer()->getModeHelpNoButton();
    ASSERT_NE(no, nullptr);
    MyButton* yes = nullptr;
    // The yes button is found as a sibling of the no button: the other MyButton under the same
    // parent. If the box gained a third MyButton, the last one in child order would be tapped.
    for (const auto& child : no->getParent()->getChildren()) {
        if (auto* button = dynamic_cast<MyButton*>(child.get()); button && button != no)
            yes = button;
    }
    session.tap(yes);
    // The box closes, then the level cross-fades into the start scene.
    session.step(80);
    EXPECT_EQ(running()->getName(), "GameStartLayer");
}

TEST_F(MenuExitsTest, WithoutTheHooksTheLevelOnlyLogsWhereItWouldGo) {
    // No installMenuExits here, so the quit button has no scene to open and leaves only its log
    // line.
    ASSERT_NE(session.open(1, 30, 31), nullptr);
    ASSERT_TRUE(session.settle());
    session.tap(GamingLayer::sharedLayer()->getSetButton());
    session.step(30);
    session.tap(GameSetLayer::sharedLayer()->getQuitButton());
    session.step(5);
    EXPECT_TRUE(logged("leave GameLevelLayer"));
    EXPECT_NE(running()->getName(), "GameLevelLayer");
}

// The dialogs lie above the level, which reaches them only through its hooks: the menus connect
// them with their own, and taking the menus' hooks away leaves the dialogs connected.
TEST_F(MenuExitsTest, TheMenusConnectTheDialogsAndTheUnlockOnLevelSelection) {
    removeDialogExits();
    EXPECT_FALSE(LevelExits::settingsOverlay);
    EXPECT_FALSE(LevelExits::hintOverlay);
    EXPECT_FALSE(LevelExits::watchVideoBox);
    installMenuExits();
    EXPECT_TRUE(LevelExits::settingsOverlay);
    EXPECT_TRUE(LevelExits::hintOverlay);
    ASSERT_TRUE(LevelExits::watchVideoBox);
    EXPECT_NE(dynamic_cast<WatchVideoBox*>(LevelExits::watchVideoBox().get()), nullptr);
    EXPECT_TRUE(UnlockBox::levelSelectionUnlock);
    removeMenuExits();
    EXPECT_FALSE(UnlockBox::levelSelectionUnlock);
    EXPECT_TRUE(LevelExits::settingsOverlay);
    EXPECT_TRUE(LevelExits::hintOverlay);
    EXPECT_TRUE(LevelExits::watchVideoBox);
}

// Without the dialogs' hooks the HUD's buttons only log the overlay they would open, and the
// board plays on as if they had not been pressed.
TEST_F(MenuExitsTest, WithoutTheDialogHooksTheHudOnlyLogsTheOverlays) {
    removeDialogExits();
    ASSERT_NE(session.open(1, 30, 31), nullptr);
    ASSERT_TRUE(session.settle());
    GamingLayer* hud = GamingLayer::sharedLayer();
    const std::size_t children = hud->getChildrenCount();
    session.tap(hud->getSetButton());
    session.step(30);
    session.tap(hud->getHintButton());
    session.step(30);
    EXPECT_TRUE(logged("open GameSetLayer"));
    EXPECT_TRUE(logged("open GameHintLayer"));
    EXPECT_EQ(hud->getChildrenCount(), children);
    EXPECT_EQ(hud->getSetButton()->getOpacity(), 255);
    installDialogExits();
    // Connected again, the same button opens the overlay.
    session.tap(hud->getSetButton());
    session.step(30);
    EXPECT_EQ(hud->getChildrenCount(), children + 1);
}

}  // namespace
