// When coins reach the store and when the title bar shows them: an award is stored the moment
// it is decided, together with the mark that stops it being paid twice, so closing the game
// before Continue loses nothing; the finish box's coins still fly to the title bar and count up
// there when it closes; a reward that comes back after its box has gone shows at once in every
// coin counter on screen: the title bar, level selection's, the hint overlay's.
#include <gtest/gtest.h>

#include <string>

#include "BoardSession.h"
#include "app/C.h"
#include "core/board/MyGame.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "host/HostAnswers.h"
#include "host/VideoAds.h"
#include "ingame/GamingLayer.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"

namespace {

// The store as a new run would read it from disk.
engine::KeyValueStore savedStore() {
    return engine::KeyValueStore(engine::KeyValueStore::defaultFile());
}

int shownCoins(const GamingLayer* hud) {
    return std::stoi(hud->getCoinLabel()->getString());
}

class CoinPaymentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        session.videoFinishes = false;
    }
    BoardSession session;
};

TEST_F(CoinPaymentTest, AFirstClearAndAFirstShareAreStoredBeforeContinue) {
    const int gold = GameData::getGold();
    MyGame* game = session.solveFixtureLevelThree(3);
    ASSERT_NE(game, nullptr);
    GamingLayer* hud = game->getGamingLayer();
    ASSERT_NE(hud->getFinishBox(), nullptr);
    EXPECT_EQ(savedStore().getInt("normal_progress", -1), 4);
    EXPECT_EQ(savedStore().getInt("gold", -1), gold + C::kLevelGold);

    session.press(hud->getShareButton());
    HostAnswers::shareSucceeded();
    EXPECT_TRUE(savedStore().getBool("is_share", false));
    EXPECT_EQ(savedStore().getInt("gold", -1), gold + C::kLevelGold + C::kShareGold);
    EXPECT_EQ(savedStore().getInt("gain_gold", -1), C::kLevelGold + C::kShareGold);
    EXPECT_EQ(hud->getFinishGold(), C::kLevelGold + C::kShareGold);
    // The title bar waits for the coins' flight.
    session.step(30);
    EXPECT_EQ(shownCoins(hud), gold);

    // Continue: the coins fly for 0.7 s, then count up; nothing is paid twice.
    session.press(hud->getContinueButton());
    session.step(40);
    EXPECT_EQ(shownCoins(hud), gold);
    session.step(6);
    EXPECT_GT(shownCoins(hud), gold);
    EXPECT_LT(shownCoins(hud), gold + C::kLevelGold + C::kShareGold);
    session.step(40);
    EXPECT_EQ(shownCoins(hud), gold + C::kLevelGold + C::kShareGold);
    EXPECT_EQ(GameData::getGold(), gold + C::kLevelGold + C::kShareGold);
    EXPECT_EQ(savedStore().getInt("gold", -1), gold + C::kLevelGold + C::kShareGold);
}

TEST_F(CoinPaymentTest, AShareThatComesBackAfterTheBoxClosedShowsInTheTitleBar) {
    const int gold = GameData::getGold();
    MyGame* game = session.solveFixtureLevelThree(3);
    ASSERT_NE(game, nullptr);
    GamingLayer* hud = game->getGamingLayer();
    session.press(hud->getShareButton());
    session.press(hud->getContinueButton());
    session.step(54);  // 0.9 s: the box is gone, its coins are counting up
    HostAnswers::shareSucceeded();
    EXPECT_EQ(GameData::getGold(), gold + C::kLevelGold + C::kShareGold);
    session.step(40);  // 1.6 s: before the next level refreshes its labels at 1.9 s
    EXPECT_EQ(shownCoins(hud), gold + C::kLevelGold + C::kShareGold);
}

// A reward asked for on the finish box whose answer comes back once the player has gone on:
// to level selection through the settings' quit, or into the next level's hint overlay. The
// counter on screen shows the stored balance, counted up.
TEST(LateRewardTest, ShowsInTheCoinCounterOnScreen) {
    enum class Reward { Share, CoinVideo };
    enum class Screen { LevelSelection, HintOverlay };
    struct Case {
        const char* what;
        Reward reward;
        Screen screen;
    };
    for (const Case& c :
         {Case{"a share, on level selection", Reward::Share, Screen::LevelSelection},
          Case{"a coin video, on level selection", Reward::CoinVideo, Screen::LevelSelection},
          Case{"a share, in the hint overlay", Reward::Share, Screen::HintOverlay}}) {
        SCOPED_TRACE(c.what);
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        session.videoFinishes = false;  // the answer comes later
        installMenuExits();
        MyGame* game = session.solveFixtureLevelThree(3);
        ASSERT_NE(game, nullptr);
        GamingLayer* hud = game->getGamingLayer();
        if (c.reward == Reward::Share) {
            session.press(hud->getShareButton());
        } else {
            VideoAds::showUnityAds(1);  // as the video offer's watch button asks
        }
        session.press(hud->getContinueButton());
        ASSERT_TRUE(session.settle());

        engine::Label* counter = nullptr;
        if (c.screen == Screen::LevelSelection) {
            session.press(hud->getSetButton());
            session.step(30);
            ASSERT_NE(GameSetLayer::sharedLayer(), nullptr);
            session.press(GameSetLayer::sharedLayer()->getQuitButton());
            session.step(62);  // flown in
            ASSERT_NE(GameLevelLayer::sharedLayer(), nullptr);
            counter = GameLevelLayer::sharedLayer()->getCoinLabel();
        } else {
            session.press(hud->getHintButton());
            session.step(30);
            ASSERT_NE(GameHintLayer::sharedLayer(), nullptr);
            counter = GameHintLayer::sharedLayer()->getCoinLabel();
        }
        ASSERT_NE(counter, nullptr);
        const int gold = GameData::getGold();
        EXPECT_EQ(counter->getString(), std::to_string(gold));

        int reward = 0;
        if (c.reward == Reward::Share) {
            HostAnswers::shareSucceeded();
            reward = C::kShareGold;
        } else {
            HostAnswers::videoFinished();
            reward = C::kVideoGold;
        }
        EXPECT_EQ(GameData::getGold(), gold + reward);
        session.step(40);
        EXPECT_EQ(counter->getString(), std::to_string(gold + reward));
        removeMenuExits();
    }
}

}  // namespace
