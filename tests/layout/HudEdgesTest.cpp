// The level's HUD on every shape: the title bar runs from edge to edge and reaches the top,
// the coins and the settings button keep the distance from their edges they have on 9:16, and
// the level label stays in the middle.
#include <gtest/gtest.h>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "support/NodeCentre.h"

namespace {

struct Shape {
    float width, height;  // window pixels
};

class HudEdgesTest : public ::testing::TestWithParam<Shape> {};

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect({0, 0, s.width, s.height});
}

TEST_P(HudEdgesTest, TheTitleBarSpansTheScreenAndItsItemsKeepToTheirEdges) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Director::getInstance().setFrameSize(GetParam().width, GetParam().height);
    C::initC();
    MyGame* game = session.open(1, 3, 3);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.settle());
    const engine::Size screen = C::getSize();
    GamingLayer* hud = game->getGamingLayer();
    const engine::Node* bar = hud->getSetButton()->getParent();

    const engine::Rect barBox = worldBox(bar);
    EXPECT_LE(barBox.getMinX(), 0.01f);
    EXPECT_GE(barBox.getMaxX(), screen.width - 0.01f);
    EXPECT_GE(barBox.getMaxY(), screen.height - 1.0f) << "the bar reaches the top edge";

    // The distances measured on the 1080 x 1920 reference.
    const engine::Vec2 settings = testsupport::centreOf(hud->getSetButton());
    EXPECT_NEAR(screen.width - settings.x, 108.0f, 0.01f);
    EXPECT_NEAR(screen.height - settings.y, 115.2f, 0.01f);
    EXPECT_NEAR(hud->getCoinPos().x, 75.6f, 0.01f);
    EXPECT_NEAR(hud->getCoinLabelPos().x, 178.2f, 0.01f);
    EXPECT_NEAR(testsupport::centreOf(hud->getLevelLabel()).x, 0.5f * screen.width, 0.01f);
    // The goal box stays tucked under the bar.
    EXPECT_NEAR(screen.height - hud->getGoalBox()->getPositionY(), 336.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudEdgesTest,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2520}, Shape{1536, 2048},
                                           Shape{1668, 2388}, Shape{1200, 1200}));

}  // namespace
