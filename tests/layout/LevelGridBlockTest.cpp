// Level selection on every shape, notched or not: the grid of levels and its page dots are one
// block, as far apart as on 9:16, standing in the middle of the room between the mode button's
// row and the bottom of the safe area.
#include <gtest/gtest.h>

#include "app/C.h"
#include "app/ScreenLayout.h"
#include "board/BoardSession.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

struct Shape {
    float width, height;          // window pixels
    ScreenLayout::Insets insets;  // window pixels the platform keeps
};

class LevelGridBlockTest : public ::testing::TestWithParam<Shape> {
protected:
    void TearDown() override { ScreenLayout::setWindowInsets({}); }
};

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect({0, 0, s.width, s.height});
}

TEST_P(LevelGridBlockTest, TheGridAndItsDotsStandTogetherInTheMiddle) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    ScreenLayout::setWindowInsets(GetParam().insets);
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(GetParam().width, GetParam().height);
    C::initC();
    installMenuExits();
    GameData::setMode(1);
    GameData::setProgress(1, 5);
    GameData::setLastLevel(1);
    director.replaceScene(GameLevelLayer::createScene());
    session.step(90);
    GameLevelLayer* layer = GameLevelLayer::sharedLayer();
    ASSERT_NE(layer, nullptr);
    const ScaleButton* first = layer->getLevelButton(1);
    const ScaleButton* last = layer->getLevelButton(12);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const float gridTop = worldBox(first).getMaxY();
    const float gridBottom = worldBox(last).getMinY();
    const float dots = layer->getDotRow()->convertToWorldSpace({0, 0}).y;
    // On 9:16: the dots 163.2 up, the lowest row's foot at 960 - 1.5 steps - half a button.
    const float step = layer->getGridStep();
    const float referenceGap =
        (960.0f - 1.5f * step - 0.5f * first->getContentSize().height) - 163.2f;
    const float gap = gridBottom - dots;
    EXPECT_GE(gap, referenceGap - 0.01f);
    EXPECT_LE(gap, 1.25f * referenceGap);
    const float low = ScreenLayout::safeArea().getMinY();
    const float high = worldBox(layer->getModeButton()).getMinY();
    const float middle = 0.5f * (gridTop + dots);
    EXPECT_GE(middle, low + (high - low) / 3.0f);
    EXPECT_LE(middle, low + 2.0f * (high - low) / 3.0f);
    removeMenuExits();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelGridBlockTest,
                         ::testing::Values(Shape{1080, 1920, {}}, Shape{1080, 2400, {}},
                                           Shape{1080, 2520, {}}, Shape{1536, 2048, {}},
                                           Shape{834, 1194, {}}, Shape{360, 800, {40, 34, 0, 0}}));

}  // namespace
