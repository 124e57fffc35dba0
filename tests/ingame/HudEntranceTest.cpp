// The HUD's entrance on the driven clock: the card slides in at once, the title bar and the
// goal box drop in after 1.2 s, the bottom buttons rise after 1.4 s, each move lasting 0.8 s
// (the card 1.5 s), and everything ends in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "engine/Sprite.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"

namespace {

// Reads where five HUD parts stand before the first step, then steps the clock frame by frame and
// holds each part against a table row with its start time, end time and resting place. The start
// positions have to be read before stepping, because the loop uses them to tell a waiting part
// from a moving one. The card moves sideways rather than up or down, so it is checked apart from
// the table.
class HudEntranceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }
    BoardSession session;
};

TEST_F(HudEntranceTest, EachPartWaitsItsTurnAndEndsInItsPlace) {
    MyGame* game = session.open(1, 3, 3);
    ASSERT_NE(game, nullptr);
    GamingLayer* hud = game->getGamingLayer();
    const engine::Size size = C::getSize();
    const float w = size.width;
    const float h = size.height;
    // The title bar is reached through its settings button, which therefore has to stay its direct
    // child.
    engine::Node* title = hud->getSetButton()->getParent();
    struct Part {
        std::string what;
        engine::Node* node;
        float startsAt;  // seconds into the level
        float endsAt;
        engine::Vec2 rest;
    };
    const std::vector<Part> parts = {
        {"title bar", title, 1.2f, 2.0f, {0.5f * w, 0.94f * h}},
        {"goal box", hud->getGoalBox(), 1.2f, 2.0f, {0.5f * w, 0.825f * h}},
        {"undo", hud->getBackButton(), 1.4f, 2.2f, {0.3f * w, 0.08f * h}},
        {"retry", hud->getRetryButton(), 1.4f, 2.2f, {0.5f * w, 0.08f * h}},
        {"hint", hud->getHintButton(), 1.4f, 2.2f, {0.7f * w, 0.08f * h}},
    };
    std::vector<engine::Vec2> start;
    for (const Part& p : parts) start.push_back(p.node->getPosition());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].what);
        EXPECT_FLOAT_EQ(start[i].x, parts[i].rest.x);
        // The distance is taken without its sign because parts come from both sides: the title bar
        // drops from 1.44 h to 0.94 h, undo rises from -0.42 h to 0.08 h.
        EXPECT_NEAR(std::abs(start[i].y - parts[i].rest.y), 0.5f * h, 1e-2);
    }
    EXPECT_EQ(hud->getGameBox()->getPosition(), (engine::Vec2{2.0f * w, 0.43f * h}));
    for (int frame = 1; frame <= 150; ++frame) {
        session.step();
        const float t = static_cast<float>(frame) / 60.0f;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(parts[i].what + " at frame " + std::to_string(frame));
            const engine::Vec2 at = parts[i].node->getPosition();
            // The margins leave the frames around each change unchecked. For the title bar, frames
            // up to 71 must be still, 74 to 118 moving, and 122 onwards at rest.
            if (t < parts[i].startsAt - 0.01f) {
                EXPECT_EQ(at, start[i]);
            }
            if (t > parts[i].startsAt + 0.02f && t < parts[i].endsAt - 0.02f) {
                EXPECT_NE(at, start[i]);
                EXPECT_NE(at, parts[i].rest);
            }
            if (t >= parts[i].endsAt + 0.02f) {
                EXPECT_NEAR(at.x, parts[i].rest.x, 1e-2);
                EXPECT_NEAR(at.y, parts[i].rest.y, 1e-2);
            }
        }
        if (frame == 45) {
            EXPECT_LT(hud->getGameBox()->getPositionX(), 2.0f * w);
        }
    }
    EXPECT_NEAR(hud->getGameBox()->getPositionX(), 0.5f * w, 1e-2);
}

}  // namespace
