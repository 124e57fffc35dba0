#include <gtest/gtest.h>

#include "support/DrivenDirector.h"
#include "widgets/ButtonFrames.h"
#include "widgets/ScaleButton.h"

namespace {

constexpr float kPress = 0.94f;

class ScaleButtonTest : public testing::Test {
protected:
    ScaleButton* place(bool withChild) {
        ScaleButton* button =
            director_.scene().addChild(ScaleButton::create("n.png", "p.png", "d.png"));
        button->setPosition(100, 100);
        if (withChild) button->addChild(engine::Node::create());
        return button;
    }
    engine::EventDispatcher& touches() { return director_.director().getEventDispatcher(); }

    testsupport::DrivenDirector director_;  // scene, clock and touches
    ButtonFrames frames_;                   // images, state and sound
};

TEST_F(ScaleButtonTest, PressShrinksThePressedImageOrTheWholeButtonWithItsChildren) {
    struct Case {
        bool withChild;      // the caller added a child (a label or icon)
        float buttonScale;   // the button's scale while pressed
        float pressedScale;  // the pressed image's own scale while pressed
    };
    const Case cases[] = {{false, 1.0f, kPress}, {true, kPress, kPress}};
    for (const Case& c : cases) {
        ScaleButton* button = place(c.withChild);
        touches().touchBegan(1, {100, 100});
        EXPECT_FLOAT_EQ(button->getScale(), c.buttonScale) << c.withChild;
        EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), c.pressedScale) << c.withChild;
        // With children the pressed image shows at 0.94 x 0.94 of its size.
        EXPECT_FLOAT_EQ(button->getScale() * button->getRendererClicked()->getScale(),
                        c.withChild ? kPress * kPress : kPress);
        touches().touchEnded(1, {100, 100});
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << c.withChild;
        EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.0f) << c.withChild;
        EXPECT_EQ(frames_.clicks(), c.withChild ? 2u : 1u) << "inherits the click";
        button->removeFromParent();
    }
}

TEST_F(ScaleButtonTest, DisabledWithChildrenStaysShrunk) {
    struct Case {
        bool withChild;     // the caller added a child
        float buttonScale;  // the button's scale when disabled
    };
    const Case cases[] = {{false, 1.0f}, {true, kPress}};
    for (const Case& c : cases) {
        ScaleButton* button = place(c.withChild);
        button->setEnabled(false);
        EXPECT_FLOAT_EQ(button->getScale(), c.buttonScale) << c.withChild;
        EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.0f);
        EXPECT_TRUE(button->getRendererDisabled()->isVisible());
        button->removeFromParent();
    }
}

TEST_F(ScaleButtonTest, TheTitleShrinksWhilePressed) {
    ScaleButton* button = place(false);
    // Debian's DejaVu (fonts-dejavu-core), so the test does not hang on the game's font asset.
    button->setTitleFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    button->setTitleText("Go");
    engine::Label* title = button->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    touches().touchBegan(1, {100, 100});
    EXPECT_FLOAT_EQ(title->getScaleX(), kPress);
    EXPECT_FLOAT_EQ(title->getScaleY(), kPress);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "a title is no child of the caller's";
    touches().touchEnded(1, {100, 100});
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
}

}  // namespace
