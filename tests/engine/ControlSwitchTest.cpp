/*
 * Drives an on/off switch with simulated touches and frame steps, and checks its state, its thumb
 * position and the changes it reports. The fixture builds the switch from generated images and
 * records each reported value in values_. State and report change at once, while an animated thumb
 * needs frames to catch up, so the tests step the director before they compare its resting
 * position.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/TextureCache.h"
#include "engine/ui/ControlSwitch.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"
#include "support/TempDir.h"

namespace {

using engine::ControlSwitch;
using testsupport::Rgba;

std::string png(const std::string& name, int w, int h) {
    const auto path = testsupport::tempDir() / name;
    testsupport::makeImage(w, h, [](int, int) {
        return Rgba{200, 200, 200, 255};
    }).savePng(path.string());
    return path.string();
}

class ControlSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = ControlSwitch::create(png("mask.png", 100, 40), png("on.png", 160, 40),
                                          png("off.png", 160, 40), png("thumb.png", 40, 40));
        ASSERT_NE(made, nullptr);
        switch_ = director_.scene().addChild(made);
        switch_->setPosition(200, 200);  // spans x 150..250, y 180..220
        switch_->setValueChangedCallback(
            [this](ControlSwitch* s) { values_.push_back(s->isOn()); });
    }
    // Runs before the fixture's members are destroyed, so the cache is emptied while the switch is
    // still in the scene.
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    testsupport::DrivenDirector director_;
    ControlSwitch* switch_ = nullptr;
    std::vector<bool> values_;
};

TEST_F(ControlSwitchTest, ATapTogglesAndTheThumbSlidesOnTheFrameClock) {
    ASSERT_TRUE(switch_->isOn());
    EXPECT_FLOAT_EQ(switch_->getThumbX(), switch_->thumbXOn());
    auto& touches = director_.director().getEventDispatcher();
    touches.touchBegan(1, {200, 200});
    touches.touchEnded(1, {200, 200});
    EXPECT_FALSE(switch_->isOn());
    EXPECT_EQ(values_, (std::vector<bool>{false}));
    // Six frames are 0.1 s, so the thumb must still be on its way although the state has already
    // changed.
    director_.step(6);
    EXPECT_GT(switch_->getThumbX(), switch_->thumbXOff());
    director_.step(6);  // 0.2 s
    EXPECT_FLOAT_EQ(switch_->getThumbX(), switch_->thumbXOff());
}

TEST_F(ControlSwitchTest, SetOnReportsOnlyChanges) {
    switch_->setOn(true);
    EXPECT_TRUE(values_.empty());
    // The second argument turns the slide off: the thumb is at its resting place with no frame
    // stepped.
    switch_->setOn(false, false);
    EXPECT_FLOAT_EQ(switch_->getThumbX(), switch_->thumbXOff());
    EXPECT_EQ(values_, (std::vector<bool>{false}));
}

TEST_F(ControlSwitchTest, ADragSettlesOnTheNearerSide) {
    auto& touches = director_.director().getEventDispatcher();
    // The finger goes down at the right, where the thumb rests when on, and ends at 190, left of
    // the centre at 200, so the switch settles on off.
    touches.touchBegan(1, {230, 200});
    touches.touchMoved(1, {215, 200});
    touches.touchMoved(1, {190, 200});  // thumb past the middle toward off
    touches.touchEnded(1, {190, 200});
    EXPECT_FALSE(switch_->isOn());
    director_.step(12);
    EXPECT_FLOAT_EQ(switch_->getThumbX(), switch_->thumbXOff());

    // Starts from off and moves only 10 units right, to 180. That is still left of 200, so the
    // switch falls back to off and the earlier report stays the only one.
    touches.touchBegan(2, {170, 200});
    touches.touchMoved(2, {180, 200});  // a short drag: not past the middle
    touches.touchEnded(2, {180, 200});
    EXPECT_FALSE(switch_->isOn());
    EXPECT_EQ(values_, (std::vector<bool>{false}));
    touches.touchBegan(3, {400, 200});  // outside: not taken
    touches.touchEnded(3, {400, 200});
    EXPECT_EQ(values_.size(), 1u);
}

}  // namespace
