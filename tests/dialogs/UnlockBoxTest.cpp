// The unlock dialog opened by a level set up past the free levels of a locked mode, reached the
// way a player reaches it: the last free level solved through the touch path and continued
// from its finish box. Closing leaves for level selection with the menu track; paying unlocks
// the mode for good and the level plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/UnlockBox.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/events/EventDispatcher.h"
#include "ingame/GamingLayer.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

constexpr int kFinger = 6;

class UnlockBoxInLevelTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        installMenuExits();
    }
    void TearDown() override { removeMenuExits(); }

    // Solves the mode's last free level with `gold` coins to begin with and continues; returns
    // the dialog that the next level opens, with the frames it took from the continue.
    UnlockBox* continuePastTheFreeLevels(int mode, int gold, int* framesAfterContinue = nullptr) {
        MyGame* game = session.open(mode, 20, 20);
        if (!game) return nullptr;
        GameData::setIsUnlock(2, false);
        GameData::setIsUnlock(3, false);
        GameData::setGold(gold);
        if (!session.settle()) return nullptr;
        session.autoplay = true;
        for (int i = 0; i < 6000 && session.autoplayer().stats().continues == 0; ++i)
            session.step();
        // Nothing more to play: the next level waits behind the unlock.
        session.autoplay = false;
        int frames = 0;
        for (; frames < 600 && UnlockBox::sharedLayer() == nullptr; ++frames) session.step();
        if (framesAfterContinue) *framesAfterContinue = frames;
        return UnlockBox::sharedLayer();
    }
    engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    // The level's scene still shows.
    bool onBoard() {
        MyGame* game = MyGame::sharedGame();
        return game != nullptr && game->getScene() == running();
    }
    bool menuTrackPlayed() {
        for (const auto& call : session.sound().only("play"))
            if (call.file == AssetCatalog::kMusic[0]) return true;
        return false;
    }

    BoardSession session{BoardSession::gameLevels()};
};

TEST_P(UnlockBoxInLevelTest, OpensOnTheNextLevelWithTheBalanceOverTheCounter) {
    const int mode = GetParam();
    int frames = 0;
    UnlockBox* dialog = continuePastTheFreeLevels(mode, 490, &frames);
    ASSERT_NE(dialog, nullptr) << session.autoplayer().lastProblem();
    // The board turns 0.7 s after continue and opens the dialog 1.5 s later.
    EXPECT_NEAR(frames, 132, 6);
    MyGame* game = MyGame::sharedGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevel(), 21);
    EXPECT_EQ(dialog->getParent(), game);
    EXPECT_EQ(dialog->getLocalZOrder(), 7);
    EXPECT_TRUE(GameData::getInGameUnlock());
    auto* balance = dynamic_cast<engine::Label*>(dialog->getBalance());
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->getString(), std::to_string(GameData::getGold()));
    EXPECT_EQ(dialog->getBalance()->getPosition(), GamingLayer::sharedLayer()->getCoinLabelPos());
    session.step(30);
    EXPECT_TRUE(dialog->getUnlockButton()->isEnabled());
}

TEST_P(UnlockBoxInLevelTest, ClosingLeavesForLevelSelectionWithTheMenuTrack) {
    const int mode = GetParam();
    UnlockBox* dialog = continuePastTheFreeLevels(mode, 490);
    ASSERT_NE(dialog, nullptr) << session.autoplayer().lastProblem();
    session.step(30);
    const int gold = GameData::getGold();
    session.tap(dialog->getCloseButton());
    EXPECT_FALSE(GameData::getInGameUnlock());
    // The level stays 0.3 s, then cross-fades for 0.5 s.
    session.step(14);
    EXPECT_TRUE(onBoard());
    session.step(4);
    EXPECT_TRUE(engine::Director::getInstance().isSceneTransitionRunning());
    session.step(32);
    ASSERT_EQ(running()->getName(), "GameLevelLayer");
    EXPECT_TRUE(menuTrackPlayed());
    EXPECT_EQ(GameData::getGold(), gold);
    EXPECT_FALSE(GameData::getIsUnlock(mode));
    // Level selection opens on the level that was refused, still locked.
    GameLevelLayer* layer = GameLevelLayer::sharedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(layer->getLockedButton(), layer->getLevelButton(21));
}

TEST_P(UnlockBoxInLevelTest, PayingUnlocksTheModeAndTheLevelPlaysOn) {
    const int mode = GetParam();
    UnlockBox* dialog = continuePastTheFreeLevels(mode, 490);
    ASSERT_NE(dialog, nullptr) << session.autoplayer().lastProblem();
    session.step(30);
    const int gold = GameData::getGold();
    ASSERT_GE(gold, C::kUnlockGold);
    session.tap(dialog->getUnlockButton());
    EXPECT_FALSE(GameData::getInGameUnlock());
    session.step(118);
    EXPECT_EQ(GameData::getGold(), gold);
    session.step(6);
    EXPECT_EQ(UnlockBox::sharedLayer(), nullptr);
    EXPECT_EQ(GameData::getGold(), gold - C::kUnlockGold);
    EXPECT_TRUE(GameData::getIsUnlock(mode));
    EXPECT_TRUE(GameData::store().getBool(mode == 2 ? "unlock_copy" : "unlock_double", false));
    EXPECT_FALSE(GameData::getIsUnlock(mode == 2 ? 3 : 2));
    session.step(60);
    EXPECT_EQ(GamingLayer::sharedLayer()->getCoinLabel()->getString(),
              std::to_string(gold - C::kUnlockGold));
    EXPECT_TRUE(onBoard());
    EXPECT_EQ(MyGame::sharedGame()->getLevel(), 21);

    // The level under the dialog is played to the end.
    session.autoplay = true;
    for (int i = 0; i < 6000 && MyGame::sharedGame()->getTouchStats().finishes < 2; ++i)
        session.step();
    EXPECT_EQ(MyGame::sharedGame()->getTouchStats().finishes, 2);
    EXPECT_EQ(GameData::getProgress(mode), 22);
}

// The lock shakes and swells for 0.64 s, springs open at 1.04 s, and the box starts to shrink
// at 1.74 s; the unlock sound plays on the press.
TEST_P(UnlockBoxInLevelTest, TheLockShakesSpringsOpenAndTheBoxCloses) {
    UnlockBox* dialog = continuePastTheFreeLevels(GetParam(), 490);
    ASSERT_NE(dialog, nullptr) << session.autoplayer().lastProblem();
    session.step(30);
    engine::Node* lock = dialog->getLock();
    engine::Sprite* shackle = dialog->getLockShackle();
    ASSERT_NE(shackle, nullptr);
    const float shackleY = shackle->getPositionY();
    ASSERT_EQ(dialog->getBox()->getScale(), 1.0f);
    const engine::Vec2 at = testsupport::centreOf(dialog->getUnlockButton());
    engine::Director::getInstance().getEventDispatcher().touchBegan(kFinger, at);
    session.step();
    engine::Director::getInstance().getEventDispatcher().touchEnded(kFinger, at);
    EXPECT_EQ(session.sound().only("play").back().file, AssetCatalog::kSoundUnlock);

    // Frames counted from the release.
    bool turned = false;
    float widest = 1.0f;
    for (int frame = 1; frame <= 38; ++frame) {  // the shaking, 0.64 s
        session.step();
        turned |= std::abs(lock->getRotation()) > 1.0f;
        widest = std::max(widest, lock->getScale());
    }
    EXPECT_TRUE(turned);
    EXPECT_NEAR(widest, 1.05f, 0.005f);
    session.step(2);
    EXPECT_NEAR(lock->getRotation(), 0.0f, 0.01f);
    EXPECT_NEAR(lock->getScale(), 1.0f, 0.01f);
    session.step(21);  // 1.02 s: the shackle still closed
    EXPECT_EQ(shackle->getPositionY(), shackleY);
    session.step(14);  // 1.25 s: sprung open by a quarter of its height
    EXPECT_NEAR(shackle->getPositionY(), shackleY + 0.25f * shackle->getContentSize().height,
                0.01f);
    session.step(28);  // 1.72 s: the box still whole
    EXPECT_EQ(dialog->getBox()->getScale(), 1.0f);
    session.step(3);  // 1.77 s: shrinking
    EXPECT_LT(dialog->getBox()->getScale(), 1.0f);
}

TEST_P(UnlockBoxInLevelTest, ShortOfCoinsOnlyClosingIsLeft) {
    const int mode = GetParam();
    UnlockBox* dialog = continuePastTheFreeLevels(mode, 0);
    ASSERT_NE(dialog, nullptr) << session.autoplayer().lastProblem();
    session.step(30);
    ASSERT_LT(GameData::getGold(), C::kUnlockGold);
    EXPECT_FALSE(dialog->getUnlockButton()->isEnabled());
    session.tap(dialog->getUnlockButton());
    session.step(150);
    EXPECT_EQ(UnlockBox::sharedLayer(), dialog);
    EXPECT_FALSE(GameData::getIsUnlock(mode));
    EXPECT_TRUE(onBoard());
}

INSTANTIATE_TEST_SUITE_P(CopyAndDouble, UnlockBoxInLevelTest, ::testing::Values(2, 3));

}  // namespace
