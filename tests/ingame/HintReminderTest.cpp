// The hint button's reminder through the touch path on the driven clock: it wiggles after two
// minutes of counted play, three times; the settings overlay pauses the count while it is open;
// opening the hint overlay ends reminders for the level.
#include <gtest/gtest.h>

#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"

namespace {

constexpr int kFramesPerSecond = 60;

class HintReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        game = session.open(1, 3, 3);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.settle());
        session.step(20);  // the buttons' entrance ends 2.2 s into the level
        hud = game->getGamingLayer();
        ASSERT_FALSE(wiggling());
    }

    bool wiggling() const { return hud->getHintButton()->getNumberOfRunningActions() > 0; }
    // Steps until the button wiggles or `seconds` pass; the frames stepped.
    int untilWiggle(int seconds) {
        int frames = 0;
        while (!wiggling() && frames < seconds * kFramesPerSecond) {
            session.step();
            ++frames;
        }
        return frames;
    }

    BoardSession session;
    MyGame* game = nullptr;
    GamingLayer* hud = nullptr;
};

TEST_F(HintReminderTest, WigglesThreeTimesAfterTwoMinutesOfPlay) {
    // The count before the frame that starts the wiggle: just short of 121 whole seconds.
    int before = game->getPlayTime();
    for (int i = 0; i < 130 * kFramesPerSecond && !wiggling(); ++i) {
        before = game->getPlayTime();
        session.step();
    }
    ASSERT_TRUE(wiggling());
    EXPECT_EQ(before / 1000, 120);
    EXPECT_GE(before + 1000 / kFramesPerSecond + 1, 121000);
    EXPECT_EQ(game->getPlayTime(), 0);
    // Three cycles of 0.8 s wiggle and 2.4 s rest.
    session.step(kFramesPerSecond * 96 / 10 - 6);
    EXPECT_TRUE(wiggling());
    session.step(12);
    EXPECT_FALSE(wiggling());
    EXPECT_FLOAT_EQ(hud->getHintButton()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(hud->getHintButton()->getScale(), 1.0f);
}

TEST_F(HintReminderTest, TheSettingsOverlayPausesTheCount) {
    session.step(kFramesPerSecond * 10);
    session.press(hud->getSetButton());
    GameSetLayer* settings = GameSetLayer::sharedLayer();
    ASSERT_NE(settings, nullptr);
    const int paused = game->getPlayTime();
    session.step(kFramesPerSecond * 30);
    EXPECT_EQ(game->getPlayTime(), paused);
    session.press(settings->getCloseButton());
    session.step(kFramesPerSecond * 2);
    EXPECT_GT(game->getPlayTime(), paused);
    EXPECT_EQ(hud->getSetButton()->getOpacity(), 255);
}

TEST_F(HintReminderTest, OpeningTheHintOverlayEndsTheRemindersOfTheLevel) {
    ASSERT_GT(untilWiggle(130), 0);
    session.press(hud->getHintButton());
    EXPECT_FALSE(wiggling());
    EXPECT_FLOAT_EQ(hud->getHintButton()->getRotation(), 0.0f);
    EXPECT_EQ(hud->getSetButton()->getOpacity(), 0);
    GameHintLayer* overlay = GameHintLayer::sharedLayer();
    ASSERT_NE(overlay, nullptr);
    session.step(kFramesPerSecond);
    session.press(overlay->getCloseButton());
    session.step(kFramesPerSecond);
    EXPECT_EQ(untilWiggle(130), 130 * kFramesPerSecond);
}

}  // namespace
