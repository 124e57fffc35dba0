// Positions measured on the 9:16 reference, placed on screens of other shapes: edge items keep
// their distance from their own edge, and a text wider than its room shrinks to fit it.
#include <gtest/gtest.h>

#include "app/C.h"
#include "app/ScreenLayout.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace {

struct ShapeCase {
    float frameWidth, frameHeight;  // window pixels
    float width, height;            // the visible area they give, design units
};

TEST(ScreenLayout, EdgeItemsKeepTheirDistanceFromTheirEdgeOnEveryShape) {
    for (const ShapeCase& c :
         {ShapeCase{540, 960, 1080, 1920}, ShapeCase{1080, 2520, 1080, 2520},
          ShapeCase{1536, 2048, 1440, 1920}, ShapeCase{1200, 1200, 1920, 1920}}) {
        SCOPED_TRACE(c.frameWidth);
        engine::Director::getInstance().setFrameSize(c.frameWidth, c.frameHeight);
        C::initC();
        ASSERT_FLOAT_EQ(C::getSize().width, c.width);
        ASSERT_FLOAT_EQ(C::getSize().height, c.height);
        EXPECT_NEAR(ScreenLayout::fromLeft(0.07f), 75.6f, 1e-3);
        EXPECT_NEAR(c.width - ScreenLayout::fromRight(0.9f), 108.0f, 1e-3);
        EXPECT_NEAR(c.height - ScreenLayout::fromTop(0.94f), 115.2f, 1e-2);
        EXPECT_NEAR(ScreenLayout::rightOf(2000.0f, 0.83f), 2000.0f - 183.6f, 1e-2);
    }
    engine::Director::getInstance().reset();
    C::initC();
}

TEST(ScreenLayout, OnTheReferenceShapeThePositionsAreThePlainFractions) {
    engine::Director::getInstance().setFrameSize(1080, 1920);
    C::initC();
    for (const float f : {0.07f, 0.165f, 0.83f, 0.9f, 0.91f, 0.94f, 0.825f}) {
        EXPECT_NEAR(ScreenLayout::fromLeft(f), f * 1080.0f, 1e-3) << f;
        EXPECT_NEAR(ScreenLayout::fromRight(f), f * 1080.0f, 1e-3) << f;
        EXPECT_NEAR(ScreenLayout::fromTop(f), f * 1920.0f, 1e-3) << f;
    }
}

TEST(ScreenLayout, ATextWiderThanItsRoomShrinksToFitAndOneThatFitsIsLeftAlone) {
    const struct {
        float width;  // the text's laid-out width
        float room;
        float scale;  // expected
    } cases[] = {{500, 600, 1.0f}, {600, 600, 1.0f}, {900, 600, 600.0f / 900.0f}, {900, 0, 1.0f}};
    for (const auto& c : cases) {
        auto text = engine::Node::create();
        text->setContentSize({c.width, 50});
        ScreenLayout::fitWidth(text.get(), c.room);
        EXPECT_FLOAT_EQ(text->getScaleX(), c.scale) << c.width << " in " << c.room;
        EXPECT_FLOAT_EQ(text->getScaleY(), c.scale) << c.width << " in " << c.room;
    }
    // On a base: the base's width less the padding on both sides.
    auto base = engine::Node::create();
    base->setContentSize({318, 150});
    auto text = engine::Node::create();
    text->setContentSize({340, 50});
    ScreenLayout::fitOn(text.get(), base.get());
    EXPECT_NEAR(340 * text->getScaleX(), 318 - 2 * ScreenLayout::kTextPadding, 1e-3);
}

}  // namespace
