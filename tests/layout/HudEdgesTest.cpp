// The level's HUD on every shape: the title bar runs from edge to edge and reaches the top,
// the coins and the settings button keep the distance from their edges they have on 9:16, and
// the level label stays in the middle; nothing of the HUD is painted over the goal figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/C.h"
#include "app/ScreenLayout.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "support/NodeCentre.h"
#include "support/SceneBounds.h"

namespace {

struct Shape {
    float width, height;          // window pixels
    ScreenLayout::Insets insets;  // window pixels the platform keeps
};

class HudEdgesTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { ScreenLayout::setWindowInsets(GetParam().insets); }
    void TearDown() override { ScreenLayout::setWindowInsets({}); }
};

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
    // Below a notch the bar's body runs on up under it.
    float barTop = barBox.getMaxY();
    for (const auto& part : bar->getChildren())
        barTop = std::max(barTop, worldBox(part.get()).getMaxY());
    EXPECT_GE(barTop, screen.height - 1.0f) << "the bar reaches the top edge";

    // The distances measured on the 1080 x 1920 reference, from the edges of the safe area.
    const ScreenLayout::Insets in = ScreenLayout::insets();
    const engine::Vec2 settings = testsupport::centreOf(hud->getSetButton());
    EXPECT_NEAR(screen.width - in.right - settings.x, 108.0f, 0.01f);
    EXPECT_NEAR(screen.height - in.top - settings.y, 115.2f, 0.01f);
    EXPECT_NEAR(hud->getCoinPos().x - in.left, 75.6f, 0.01f);
    EXPECT_NEAR(hud->getCoinLabelPos().x - in.left, 178.2f, 0.01f);
    EXPECT_NEAR(testsupport::centreOf(hud->getLevelLabel()).x, 0.5f * screen.width, 0.01f);
    // The buttons' resting height (they may still be flying in).
    EXPECT_NEAR(hud->getHintButtonPosition().y - in.bottom, 153.6f, 0.01f);
    if (screen.height - in.top - in.bottom == 1920.0f) {
        // No spare height: the goal box stays tucked under the bar.
        EXPECT_NEAR(screen.height - in.top - hud->getGoalBox()->getPositionY(), 336.0f, 0.01f);
    }

    // The goal box and the card are one block, the gap between them as on 9:16 (within a
    // quarter), the block in the middle third of the room between the buttons and the bar.
    const engine::Rect goal = worldBox(hud->getGoalBox());
    const engine::Rect card = worldBox(hud->getGameBox());
    constexpr float kReferenceGap = 1369.0f - (335.6f + 980.0f);
    const float gap = goal.getMinY() - card.getMaxY();
    EXPECT_GE(gap, kReferenceGap - 0.01f);
    EXPECT_LE(gap, 1.25f * kReferenceGap);
    const float low =
        hud->getHintButtonPosition().y + 0.5f * hud->getHintButton()->getContentSize().height;
    const float high = barBox.getMinY();
    const float middle = 0.5f * (card.getMinY() + goal.getMaxY());
    EXPECT_GE(middle, low + (high - low) / 3.0f);
    EXPECT_LE(middle, low + 2.0f * (high - low) / 3.0f);
}

// Every point of the goal grid, and the half width of a goal line around it, must show: on a
// tablet the title bar's body once reached over the top row. Read from what each picture and
// label of the HUD paints, not from its frame, since the bar's art is clear at its foot.
TEST_P(HudEdgesTest, NothingOfTheHudIsPaintedOverTheGoalFigure) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(GetParam().width, GetParam().height);
    C::initC();
    MyGame* game = session.open(1, 3, 3);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(session.settle());
    GamingLayer* hud = game->getGamingLayer();
    const engine::Sprite* goal = hud->getGoalBox();
    constexpr float kHalfLine = 7.0f;  // half a goal line's width
    engine::Rect figure;
    bool first = true;
    for (const engine::Vec2& p : hud->getGoalPointVector()) {
        const engine::Vec2 w = goal->convertToWorldSpace(p);
        const engine::Rect dot{w.x - kHalfLine, w.y - kHalfLine, 2 * kHalfLine, 2 * kHalfLine};
        figure = first ? dot : figure.unionWith(dot);
        first = false;
    }
    const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    const engine::Rect goalBox = worldBox(goal);
    std::string goalPath;
    for (const scenebounds::Element& e : scenebounds::walk(*hud, visible)) {
        const bool isGoal = std::abs(e.placed.origin.x - goalBox.origin.x) < 0.01f &&
                            std::abs(e.placed.origin.y - goalBox.origin.y) < 0.01f &&
                            std::abs(e.placed.size.width - goalBox.size.width) < 0.01f;
        if (goalPath.empty() && isGoal) {
            goalPath = e.path.substr(0, e.path.find(':'));
            continue;
        }
        // What the goal box carries is the figure; the background lies beneath everything.
        if (!goalPath.empty() && e.path.rfind(goalPath + "/", 0) == 0) continue;
        if (goalPath.empty()) continue;  // drawn before the goal box
        EXPECT_FALSE(e.box.intersects(figure))
            << e.path << " paints [" << e.box.origin.x << " " << e.box.origin.y << " "
            << e.box.size.width << " x " << e.box.size.height << "] over the goal figure ["
            << figure.origin.x << " " << figure.origin.y << " " << figure.size.width << " x "
            << figure.size.height << "]";
    }
    EXPECT_FALSE(goalPath.empty()) << "the goal box was not found among the HUD's pictures";
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudEdgesTest,
                         ::testing::Values(Shape{1080, 1920, {}}, Shape{1080, 2400, {}},
                                           Shape{1080, 2520, {}}, Shape{1536, 2048, {}},
                                           Shape{1668, 2388, {}}, Shape{834, 1194, {}},
                                           Shape{1200, 1200, {}}, Shape{360, 800, {40, 34, 0, 0}}));

}  // namespace
