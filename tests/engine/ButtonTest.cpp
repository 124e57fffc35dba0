/*
 * Sends touches through the event dispatcher of a driven director and checks how a Button changes
 * its look, reports touch events and fires clicks. The fixture fills the shared sprite frame
 * cache, places a button in the scene and collects the callbacks in one log, so the tests can
 * compare the exact order of events. A touch id ties a began, its moves and its end together.
 * Further tests cover disabled buttons, subclass hooks and a button that removes itself while
 * being clicked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"

namespace {

using engine::Button;

// Three 40 x 20 frames in one texture: "n.png", "p.png", "d.png".
void addButtonFrames() {
    auto texture = engine::Texture2D::create(
        testsupport::makeImage(120, 20,
                               [](int x, int) {
                                   // Red for x 0 to 39, green for 40 to 79 and blue for 80 to 119,
                                   // matching the three frame rectangles below.
                                   return testsupport::Rgba{x < 40 ? 255 : 0,
                                                            x >= 40 && x < 80 ? 255 : 0,
                                                            x >= 80 ? 255 : 0, 255};
                               }),
        engine::PixelFormat::RGBA8888);
    // The cache is a singleton and buttons find their frames in it by name, so these must be
    // registered before a button is created and removed again after the test.
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 40, 20}), "n.png");
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, {40, 0, 40, 20}), "p.png");
    cache.addSpriteFrame(engine::SpriteFrame::create(texture, {80, 0, 40, 20}), "d.png");
}

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { addButtonFrames(); }
    // Runs before the fixture's members are destroyed, so the scene may still hold buttons when
    // the cache is emptied.
    void TearDown() override { engine::SpriteFrameCache::getInstance().removeSpriteFrames(); }

    // A button centred at (100, 100), logging its callbacks.
    Button* place(std::string_view disabled = "d.png") {
        auto made = Button::create("n.png", "p.png", disabled, Button::TextureResType::Plist);
        // The local pointer goes away on return, leaving the scene to keep the button alive. The
        // returned raw pointer is good only until the button is removed.
        Button* button = director_.scene().addChild(made);
        button->setPosition(100, 100);
        button->addTouchEventListener([this](Button*, Button::TouchEventType type) {
            // Indexed by the enum's value, so the names must stay in the order of TouchEventType;
            // value 2 logs "ended".
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            log_.push_back(names[static_cast<int>(type)]);
        });
        // Clicks go into the same log as touch events, which lets a test see that "click" follows
        // "ended".
        button->addClickEventListener([this](Button*) { log_.push_back("click"); });
        return button;
    }
    engine::EventDispatcher& touches() { return director_.director().getEventDispatcher(); }

    testsupport::DrivenDirector director_;
    std::vector<std::string> log_;
};

TEST_F(ButtonTest, ReleaseInsideClicksAndReleaseOutsideCancels) {
    Button* button = place();
    // The size comes from the 40 x 20 frame. Centred at (100, 100), the button covers x 80 to 120
    // and y 90 to 110, which decides the touch points below.
    EXPECT_EQ(button->getContentSize(), (engine::Size{40, 20}));
    touches().touchBegan(1, {100, 100});
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    touches().touchMoved(1, {105, 102});
    touches().touchEnded(1, {105, 102});
    EXPECT_EQ(log_, (std::vector<std::string>{"began", "moved", "ended", "click"}));
    EXPECT_TRUE(button->getRendererNormal()->isVisible());

    log_.clear();
    touches().touchBegan(2, {100, 100});
    touches().touchMoved(2, {300, 100});  // slides off: the normal look comes back
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    touches().touchMoved(2, {101, 100});  // and back on
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    // The last move was on the button, but the release is at x = 300: the position of the release
    // decides, so the touch is cancelled and no click follows.
    touches().touchEnded(2, {300, 100});
    EXPECT_EQ(log_, (std::vector<std::string>{"began", "moved", "moved", "canceled"}));

    log_.clear();
    // x = 130 lies past the right edge at 120. A touch that begins outside is not taken by the
    // button, so its end goes unreported too.
    touches().touchBegan(3, {130, 100});  // outside the 40 x 20 box
    touches().touchEnded(3, {130, 100});
    EXPECT_TRUE(log_.empty());
}

TEST_F(ButtonTest, DisabledButtonsShowTheirDisabledLookAndTakeNoTouches) {
    Button* withImage = place();
    withImage->setEnabled(false);
    EXPECT_TRUE(withImage->getRendererDisabled()->isVisible());
    EXPECT_FALSE(withImage->getRendererNormal()->isVisible());
    touches().touchBegan(1, {100, 100});
    touches().touchEnded(1, {100, 100});
    EXPECT_TRUE(log_.empty());

    // Takes the first button away so that the next one is alone at the same spot; withImage must
    // not be used after this.
    withImage->removeFromParent();
    // With an empty name there is no disabled image, so the button falls back to its normal
    // renderer drawn in grey, and enabling it must undo the grey.
    Button* grey = place("");
    EXPECT_FALSE(grey->isDisabledImageLoaded());
    grey->setEnabled(false);
    EXPECT_TRUE(grey->getRendererNormal()->isVisible());
    EXPECT_TRUE(grey->getRendererNormal()->isGrayscale());
    grey->setEnabled(true);
    EXPECT_FALSE(grey->getRendererNormal()->isGrayscale());
}

TEST_F(ButtonTest, TouchDisabledKeepsTheLookAndIgnoresTouches) {
    Button* button = place();
    // Unlike setEnabled(false), this blocks input alone: no disabled image and no grey.
    button->setTouchEnabled(false);
    touches().touchBegan(1, {100, 100});
    touches().touchEnded(1, {100, 100});
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isGrayscale());
}

// The game's buttons replace the looks and the release handling through the hooks.
class HookedButton : public Button {
public:
    std::vector<std::string> looks;
    int sounds = 0;

protected:
    // The three look hooks record their name without calling the base class, so they replace the
    // standard change of renderer.
    void onPressStateChangedToNormal() override { looks.push_back("normal"); }
    void onPressStateChangedToPressed() override { looks.push_back("pressed"); }
    void onPressStateChangedToDisabled() override { looks.push_back("disabled"); }
    void releaseUpEvent() override {
        // Counting before the base call matters: the base handling fires the click, and the test's
        // listener expects to find the count already at 1.
        ++sounds;  // plays the click sound first, then the normal handling
        Button::releaseUpEvent();
    }
};

TEST_F(ButtonTest, SubclassHooksReplaceTheLooksAndWrapTheRelease) {
    // Built by hand because Button::create would make a plain Button. Calling init() on the
    // finished object lets virtual calls reach the overrides.
    auto made = std::make_shared<HookedButton>();
    ASSERT_TRUE(made->init("n.png", "p.png", "", Button::TextureResType::Plist));
    HookedButton* button = director_.scene().addChild(made);
    button->setPosition(100, 100);
    int clicks = 0;
    button->addClickEventListener([&](Button*) {
        EXPECT_EQ(button->sounds, 1);
        ++clicks;
    });
    touches().touchBegan(1, {100, 100});
    touches().touchEnded(1, {100, 100});
    button->setEnabled(false);
    // The first "normal" precedes any touch; then the press gives "pressed", the release "normal"
    // and setEnabled(false) "disabled".
    EXPECT_EQ(button->looks, (std::vector<std::string>{"normal", "pressed", "normal", "disabled"}));
    EXPECT_EQ(clicks, 1);
    auto label = engine::Node::create();
    button->addChild(label);
    // The count covers the added label but not the button's own renderers, which isButtonPart()
    // tells apart.
    EXPECT_EQ(button->getOwnChildrenCount(), 1u);
    EXPECT_TRUE(button->isButtonPart(button->getRendererNormal()));
}

TEST_F(ButtonTest, ARemovalFromTheClickCallbackIsSafe) {
    Button* button = place();
    // The scene is what keeps the button alive, so this may drop the last reference while the
    // dispatcher is still inside the button's release handling.
    button->addClickEventListener([](Button* sender) { sender->removeFromParent(); });
    touches().touchBegan(1, {100, 100});
    touches().touchEnded(1, {100, 100});
    EXPECT_EQ(director_.scene().getChildrenCount(), 0u);
    // One more frame brings out any trace of the removed button left in the scene or the
    // dispatcher.
    director_.step();
}

}  // namespace
