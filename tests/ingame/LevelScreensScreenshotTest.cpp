// Drawn frames of the screens between levels, written as PNG files under
// <build>/screenshots/ingame for a person to look at: the goal figure swapping in its window,
// the mode help box, and a finish box that pays nothing. Each test checks that the frame drew
// something.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/BoardScreenshotFixture.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "support/NodeCentre.h"

namespace {

constexpr int kFramesPerSecond = 60;

class LevelScreensScreenshotTest : public BoardScreenshotFixture {
protected:
    LevelScreensScreenshotTest() : BoardScreenshotFixture("ingame") {}
    void SetUp() override {
        BoardScreenshotFixture::SetUp();
        session.videoFinishes = false;
    }
};

TEST_F(LevelScreensScreenshotTest, AReplayedLevelsFinishBoxAndTheGoalSwap) {
    MyGame* game = session.solveFixtureLevelThree(6);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getGamingLayer()->getFinishBox(), nullptr);
    session.step(10);
    shoot("finish_box_no_award");
    MyButton* next = game->getGamingLayer()->getContinueButton();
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
    BoardSession::answerMessenger(true);
    MyGame* game = session.solveFixtureLevelThree(3);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getGamingLayer()->getFinishBox(), nullptr);
    session.step(10);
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
