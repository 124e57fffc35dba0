// Level selection on every shape through the touch path: a tap anywhere on a level button,
// out towards its edge beside the page arrows, opens that level and never turns the page.
#include <gtest/gtest.h>

#include <string>

#include "app/C.h"
#include "board/BoardSession.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "widgets/ScaleButton.h"

namespace {

struct Shape {
    float width, height;  // window pixels
};

class LevelTapsTest : public ::testing::TestWithParam<Shape> {};

TEST_P(LevelTapsTest, ATapNearALevelButtonsOuterEdgeOpensThatLevel) {
    if (BoardSession::gameLevels().empty()) GTEST_SKIP() << "no level file in the asset tree";
    engine::Director& director = engine::Director::getInstance();
    // The outer columns of the last page of normal mode, which sit beside the arrows.
    for (const int level : {73, 75, 76, 78, 79, 81, 82}) {
        SCOPED_TRACE(level);
        BoardSession session(BoardSession::gameLevels());
        ASSERT_TRUE(session.ok()) << session.error();
        director.setFrameSize(GetParam().width, GetParam().height);
        C::initC();
        installMenuExits();
        GameData::setMode(1);
        GameData::setProgress(1, 0);
        GameData::setLastLevel(82);
        director.replaceScene(GameLevelLayer::createScene());
        session.step(80);
        GameLevelLayer* layer = GameLevelLayer::sharedLayer();
        ASSERT_NE(layer, nullptr);
        const int page = layer->getPageView()->getCurrentPageIndex();
        ScaleButton* button = layer->getLevelButton(level);
        ASSERT_NE(button, nullptr);
        const engine::Vec2 centre = testsupport::centreOf(button);
        // Well inside the button as it shrinks while pressed, and well past where the arrows
        // used to reach into it.
        const float half = 0.85f * 0.5f * button->getContentSize().width;
        const int column = (level - 1) % 3;
        const float side = column == 0 ? -1.0f : column == 2 ? 1.0f : 0.0f;
        session.tap(centre + engine::Vec2{side * half, 0});
        session.step(2);
        EXPECT_EQ(layer->getPageView()->getCurrentPageIndex(), page);
        EXPECT_EQ(GameData::getLevel(), level);
        EXPECT_NE(director.getRunningScene()->getName(), "GameLevelLayer");
        removeMenuExits();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelTapsTest,
                         ::testing::Values(Shape{1080, 1920}, Shape{540, 1170}, Shape{1080, 2520},
                                           Shape{1536, 2048}, Shape{1200, 1200}));

}  // namespace
