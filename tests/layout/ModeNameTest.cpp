// Level selection's mode name rides with the mode button on every shape: it never shows on its
// own while the button waits off screen before the entrance or has flown out after a tap. Mid
// flight the name, which hangs to the button's right, may come in a few frames ahead.
#include <gtest/gtest.h>

#include "app/C.h"
#include "board/BoardSession.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"

namespace {

struct Shape {
    float width, height;  // window pixels
};

class ModeNameTest : public ::testing::TestWithParam<Shape> {};

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().applyRect({0, 0, s.width, s.height});
}

bool shows(const engine::Rect& box, const engine::Rect& visible) {
    return box.getMaxX() > visible.getMinX() && box.getMinX() < visible.getMaxX() &&
           box.getMaxY() > visible.getMinY() && box.getMinY() < visible.getMaxY();
}

TEST_P(ModeNameTest, TheModeNameShowsOnlyWithItsButton) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(GetParam().width, GetParam().height);
    C::initC();
    installMenuExits();
    const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        GameData::setMode(mode);
        GameData::setLastLevel(1);
        director.replaceScene(GameLevelLayer::createScene());
        GameLevelLayer* layer = nullptr;
        float lastX = 0;  // the button's x a frame earlier
        auto check = [&](int frame) {
            const MyButton* button = layer->getModeButton();
            const engine::Label* name = layer->getModeLabel();
            ASSERT_NE(button, nullptr);
            ASSERT_NE(name, nullptr);
            const bool resting = frame > 0 && button->getPositionX() == lastX;
            lastX = button->getPositionX();
            if (resting && shows(worldBox(name), visible)) {
                EXPECT_TRUE(shows(worldBox(button), visible))
                    << "frame " << frame << ": the name shows at x " << worldBox(name).origin.x
                    << " while its button waits at x " << worldBox(button).origin.x;
            }
        };
        // Coming in.
        for (int frame = 0; frame < 90; ++frame) {
            session.step();
            if (!layer) layer = GameLevelLayer::sharedLayer();
            if (layer) check(frame);
        }
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(shows(worldBox(layer->getModeLabel()), visible)) << "the name shows at rest";
        // Flying out, until the start scene replaces the screen.
        session.tap(layer->getModeButton());
        for (int frame = 0; frame < 90 && GameLevelLayer::sharedLayer() == layer &&
                            director.getRunningScene()->getName() == "GameLevelLayer";
             ++frame) {
            check(frame);
            session.step();
        }
    }
    removeMenuExits();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ModeNameTest,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2400}, Shape{1536, 2048},
                                           Shape{1200, 1200}));

}  // namespace
