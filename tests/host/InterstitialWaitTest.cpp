// The finish box's wait for the host's interstitial answer is bounded: a host that never
// answers cannot keep the player on a solved level, and an answer that comes after the bound
// changes nothing.

#include <gtest/gtest.h>

#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "host/AdmobAds.h"
#include "host/HostAnswers.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kBoundFrames = static_cast<int>(AdmobAds::kAnswerTimeoutSeconds) * kFramesPerSecond;

// Makes the schedule choose an interstitial for the level on the board, as it does once two
// levels are counted past the ad-free ones and five minutes have passed since the last one;
// then the board's own level is put back.
void makeInterstitialDue() {
    const int level = GameData::getLevel();
    GameData::setLevel(12);
    interstitial_tpstart = {};
    for (int counted = 0; counted < 2 && !GameData::getIsInterstitial(); ++counted)
        GameData::checkAndSetAds();
    GameData::setLevel(level);
    ASSERT_TRUE(GameData::getIsInterstitial());
}

class InterstitialWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        session.videoFinishes = false;
        session.interstitialFinishes = false;  // the host takes the request and never answers
        game = session.solveFixtureLevelThree(3);
        ASSERT_NE(game, nullptr);
        ASSERT_NO_FATAL_FAILURE(makeInterstitialDue());
        hud = game->getGamingLayer();
        session.press(hud->getContinueButton());
        ASSERT_TRUE(AdmobAds::isAwaitingAnswer());
    }

    BoardSession session;
    MyGame* game = nullptr;
    GamingLayer* hud = nullptr;
};

TEST_F(InterstitialWaitTest, WithNoAnswerTheFinishBoxLeavesForTheNextLevelAfterTheBound) {
    session.step(kBoundFrames - 2);
    EXPECT_NE(hud->getFinishBox(), nullptr) << "the box waits for the host until the bound";
    EXPECT_TRUE(AdmobAds::isAwaitingAnswer());
    session.step(3);
    EXPECT_EQ(hud->getFinishBox(), nullptr) << "at the bound the ad counts as not loaded";
    EXPECT_FALSE(AdmobAds::isAwaitingAnswer());
    session.step(kFramesPerSecond);  // 0.7 s after closing the board turns
    EXPECT_EQ(game->getLevel(), 4);
}

TEST_F(InterstitialWaitTest, AnAnswerAfterTheBoundChangesNothing) {
    session.step(kBoundFrames + kFramesPerSecond);
    ASSERT_EQ(game->getLevel(), 4);
    const int gold = GameData::getGold();
    const int gained = GameData::getGainGold();
    HostAnswers::interstitialFinished();
    HostAnswers::interstitialNotLoaded();
    session.step(3 * kFramesPerSecond);
    EXPECT_EQ(game->getLevel(), 4);
    EXPECT_EQ(hud->getFinishBox(), nullptr);
    EXPECT_EQ(GameData::getGold(), gold);
    EXPECT_EQ(GameData::getGainGold(), gained);
}

TEST_F(InterstitialWaitTest, AnAnswerInTimeEndsTheWaitAndTheBoundDoesNotCutTheNextOneShort) {
    session.step(5 * kFramesPerSecond);
    HostAnswers::interstitialNotLoaded();
    session.step(kFramesPerSecond);
    ASSERT_EQ(game->getLevel(), 4);
    // The next request, 6 s into the first one's bound, gets a whole bound of its own.
    AdmobAds::showInterstitial();
    session.step(kBoundFrames - 2);
    EXPECT_TRUE(AdmobAds::isAwaitingAnswer());
    session.step(3);
    EXPECT_FALSE(AdmobAds::isAwaitingAnswer());
}

}  // namespace
