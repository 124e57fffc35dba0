/*
 * Drives a button with touches sent straight to the dispatcher and checks its click sound, the
 * image shown in each state, and creation without a normal image. Cases in a loop share one scene
 * and one sound record, so each places its own button at the tap point and removes it before the
 * next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/DrivenDirector.h"
#include "widgets/ButtonFrames.h"
#include "widgets/MyButton.h"

namespace {

class MyButtonTest : public testing::Test {
protected:
    MyButton* place(const char* disabled = "d.png") {
        // The scene owns the button; the returned pointer is valid until removeFromParent(). The
        // normal image must exist, since create() gives null otherwise.
        MyButton* button = director_.scene().addChild(MyButton::create("n.png", "p.png", disabled));
        button->setPosition(100, 100);
        return button;
    }
    void tap() {
        auto& touches = director_.director().getEventDispatcher();
        // Must match the position set in place(). No frame passes between down and up, so the
        // click is handled within this call.
        touches.touchBegan(1, {100, 100});
        touches.touchEnded(1, {100, 100});
    }

    testsupport::DrivenDirector director_;  // scene, clock and touches
    ButtonFrames frames_;                   // images, state and sound
};

// The click sound plays before the callbacks run, and not at all when the button is invisible.
TEST_F(MyButtonTest, ReleaseClicksFirstUnlessTheButtonIsFadedOut) {
    struct Case {
        std::uint8_t opacity;  // the button's own opacity
        std::size_t clicks;    // click sounds heard by the time the callback runs
    };
    const Case cases[] = {{255, 1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        MyButton* button = place();
        button->setOpacity(c.opacity);
        // The recorder keeps the clicks of earlier cases, so each case counts from here.
        const std::size_t before = frames_.clicks();
        std::vector<std::size_t> heardAtCallback;
        button->addClickEventListener(
            [&](engine::Button*) { heardAtCallback.push_back(frames_.clicks() - before); });
        tap();
        // The expected vector holds one element, so this also checks that the callback ran exactly
        // once. At opacity 0 it is {0}: the callback still runs, only the sound is dropped.
        EXPECT_EQ(heardAtCallback, std::vector<std::size_t>{c.clicks}) << int(c.opacity);
        // The callback refers to locals of this loop pass, and a button left behind would sit
        // under the next case's tap.
        button->removeFromParent();
    }
}

TEST_F(MyButtonTest, LooksSwitchImagesWithoutZoom) {
    struct Case {
        const char* what;                // the state shown
        const char* disabledName;        // the disabled image given
        int state;                       // 0 normal, 1 pressed, 2 disabled
        bool normal, pressed, disabled;  // which images are visible
        bool grey;                       // the normal image is drawn grey
    };
    const Case cases[] = {
        {"normal", "d.png", 0, true, false, false, false},
        {"pressed", "d.png", 1, false, true, false, false},
        {"disabled with its image", "d.png", 2, false, false, true, false},
        {"disabled without one: normal in grey", "", 2, true, false, false, true},
    };
    for (const Case& c : cases) {
        MyButton* button = place(c.disabledName);
        auto& touches = director_.director().getEventDispatcher();
        // The touch stays down during the checks, as the pressed look lasts only while it is held;
        // it is released after them.
        if (c.state == 1) touches.touchBegan(1, {100, 100});
        if (c.state == 2) button->setEnabled(false);
        EXPECT_EQ(button->getRendererNormal()->isVisible(), c.normal) << c.what;
        EXPECT_EQ(button->getRendererClicked()->isVisible(), c.pressed) << c.what;
        // Without a loaded disabled image there is nothing to look at, so the last row's disabled
        // value goes unchecked.
        if (button->getRendererDisabled() != nullptr && button->isDisabledImageLoaded()) {
            EXPECT_EQ(button->getRendererDisabled()->isVisible(), c.disabled) << c.what;
        }
        EXPECT_EQ(button->getRendererNormal()->isGrayscale(), c.grey) << c.what;
        // Pressing swaps images at full size here, unlike ScaleButton, whose pressed image shrinks
        // to 0.94.
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << c.what;
        EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.0f) << c.what;
        if (c.state == 1) touches.touchEnded(1, {100, 100});
        button->removeFromParent();
    }
}

TEST_F(MyButtonTest, MissingNormalImageGivesNoButton) {
    // The other two images are in the cache, so the missing normal one alone decides the result.
    EXPECT_EQ(MyButton::create("missing.png", "p.png", "d.png"), nullptr);
}

}  // namespace
