// The settings and hint overlays on every shape lie over the board as on 9:16: each switch's
// label keeps its distance from the switch, and the hint overlay's two tiles stay within the
// board's width, however wide or tall the screen.
#include <gtest/gtest.h>

#include "app/C.h"
#include "app/ScreenLayout.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ui/ControlSwitch.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "widgets/MyButton.h"

namespace {

struct Shape {
    float width, height;          // window pixels
    ScreenLayout::Insets insets;  // window pixels the platform keeps
};

// Every TEST_P below runs once per shape, each time with a fresh fixture whose level is already
// open and at rest. The session member exists before SetUp runs, so the shape is applied to a
// running session and the level is opened only afterwards.
class OverlaysOverTheBoardTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        // A failed ASSERT here ends SetUp and gtest skips the test body, so the tests can use the
        // session and game without checking them again.
        ASSERT_TRUE(session.ok()) << session.error();
        ScreenLayout::setWindowInsets(GetParam().insets);
        engine::Director::getInstance().setFrameSize(GetParam().width, GetParam().height);
        C::initC();
        game = session.open(1, 3, 3);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.settle());
        session.step(120);  // the buttons fly in
    }
    // The insets are set through a static call and outlive the fixture, so they are cleared here
    // or the next test would start with this shape's insets.
    void TearDown() override { ScreenLayout::setWindowInsets({}); }

    engine::Rect worldBox(const engine::Node* node) const {
        // The box spans the node's own content size, carried through its ancestors' transforms;
        // children that stick out are not counted.
        const engine::Size s = node->getContentSize();
        return node->getNodeToWorldTransform().applyRect({0, 0, s.width, s.height});
    }

    BoardSession session;
    MyGame* game = nullptr;
};

TEST_P(OverlaysOverTheBoardTest, TheSettingsLabelsKeepTheirDistanceFromTheirSwitches) {
    session.tap(game->getGamingLayer()->getSetButton());
    session.step(60);
    GameSetLayer* set = GameSetLayer::sharedLayer();
    ASSERT_NE(set, nullptr);
    // On 9:16: the switch's centre at 0.35 of the width, the label's left end at 0.57.
    constexpr float kReferenceGap = (0.57f - 0.35f) * 1080.0f;
    const engine::Rect card = worldBox(game->getGamingLayer()->getGameBox());
    // Pairs each switch with its own label, so both rows go through the same checks.
    const struct {
        const engine::Node* control;
        const engine::Label* label;
    } rows[] = {{set->getMusicSwitch(), set->getMusicLabel()},
                {set->getSoundSwitch(), set->getSoundLabel()}};
    for (const auto& row : rows) {
        ASSERT_NE(row.control, nullptr);
        ASSERT_NE(row.label, nullptr);
        const engine::Vec2 at = testsupport::centreOf(row.control);
        const engine::Rect label = worldBox(row.label);
        // Measured from the switch's centre to the label's left edge: 0.22 * 1080 = 237.6 units on
        // every shape. A label placed by a share of the width would fail on a wider screen: at
        // 1440 units it would stand 316.8 away.
        EXPECT_NEAR(label.getMinX() - at.x, kReferenceGap, 1.0f) << row.label->getString();
        EXPECT_NEAR(label.getMidY(), at.y, 1.0f) << row.label->getString();
        EXPECT_TRUE(card.containsPoint(at)) << "the switch lies over the board";
    }
    EXPECT_TRUE(card.containsPoint(testsupport::centreOf(set->getQuitButton())));
}

TEST_P(OverlaysOverTheBoardTest, TheHintTilesStayOverTheBoard) {
    // Set before the tap, so the balance is in place when the overlay opens.
    GameData::setGold(5000);
    session.tap(game->getGamingLayer()->getHintButton());
    session.step(60);
    GameHintLayer* hint = GameHintLayer::sharedLayer();
    ASSERT_NE(hint, nullptr);
    const engine::Rect card = worldBox(game->getGamingLayer()->getGameBox());
    // The casts give both entries one type, which a braced list in a range-for needs.
    for (const engine::Node* tile : {static_cast<const engine::Node*>(hint->getCoinButton()),
                                     static_cast<const engine::Node*>(hint->getVideoButton())}) {
        ASSERT_NE(tile, nullptr);
        const engine::Rect box = worldBox(tile);
        // The whole tile must fit, not just its centre as with the switches; touching the card's
        // edge still passes.
        EXPECT_GE(box.getMinX(), card.getMinX());
        EXPECT_LE(box.getMaxX(), card.getMaxX());
        EXPECT_GE(box.getMinY(), card.getMinY());
        EXPECT_LE(box.getMaxY(), card.getMaxY());
    }
}

// Seven shapes, from the square 1200 x 1200 to the tall 1080 x 2520, times two tests make 14 runs;
// only the last shape has insets.
INSTANTIATE_TEST_SUITE_P(Shapes, OverlaysOverTheBoardTest,
                         ::testing::Values(Shape{1080, 1920, {}}, Shape{1080, 2400, {}},
                                           Shape{1080, 2520, {}}, Shape{1536, 2048, {}},
                                           Shape{834, 1194, {}}, Shape{1200, 1200, {}},
                                           Shape{360, 800, {40, 34, 0, 0}}));

}  // namespace
