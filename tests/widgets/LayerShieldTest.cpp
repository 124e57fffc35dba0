/*
 * Checks that a shield holds touches back from nodes below it in z order, leaves nodes above it
 * alone, and goes away when its lifetime ends or it is removed. Taps pass through the event
 * dispatcher of a driven world, where time advances only by stepped frames, so lifetimes can be
 * tested to the frame.
 */
#include <gtest/gtest.h>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "support/DrivenDirector.h"
#include "widgets/LayerShield.h"

namespace {

// A tap through the real dispatcher: down, one frame, up.
void tap(testsupport::DrivenDirector& world, engine::Vec2 at) {
    world.director().getEventDispatcher().touchBegan(0, at);
    // This frame counts towards a shield's lifetime, so each tap adds 1 to the frame totals below.
    world.step(1);
    world.director().getEventDispatcher().touchEnded(0, at);
}

// A stand-in for a button: a node that claims touches and counts releases.
struct Tappable {
    std::shared_ptr<engine::Node> node = engine::Node::create();  // where it sits
    int releases = 0;                                             // touches released on it

    explicit Tappable(engine::Node& parent, int z) {
        parent.addChild(node, z);
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Claims a touch wherever it lands, so the tap positions in the tests need not hit the
        // node. Whether a touch arrives depends only on what the dispatcher offers first.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        // The listener keeps this object's address, so a Tappable must not be copied or moved and
        // must outlive the touches sent to it.
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++releases; };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, node.get());
    }
};

TEST(LayerShieldTest, ALifetimeShieldBlocksTapsUntilItRemovesItself) {
    testsupport::DrivenDirector world;
    Tappable button(world.scene(), 1);
    auto shield = LayerShield::create();
    ASSERT_NE(shield, nullptr);
    world.scene().addChild(shield, 10);
    shield->setLifeTime(2.0f);
    const std::weak_ptr<LayerShield> alive = shield;
    // Leaves the scene as the owner, so the weak pointer expires once the scene lets go of the
    // shield.
    shield.reset();

    tap(world, {500, 900});
    world.step(115);  // 117 frames so far, under 2 s
    tap(world, {10, 10});
    EXPECT_EQ(button.releases, 0);
    EXPECT_FALSE(alive.expired());
    world.step(3);  // 120 frames: 2 s have passed
    EXPECT_TRUE(alive.expired());
    tap(world, {500, 900});
    EXPECT_EQ(button.releases, 1);
}

TEST(LayerShieldTest, AShieldBelowAButtonDoesNotBlockIt) {
    testsupport::DrivenDirector world;
    Tappable button(world.scene(), 5);
    world.scene().addChild(LayerShield::create(), 1);
    tap(world, {500, 900});
    EXPECT_EQ(button.releases, 1);
}

TEST(LayerShieldTest, AShieldWithoutLifetimeStaysUntilRemoved) {
    testsupport::DrivenDirector world;
    Tappable button(world.scene(), 1);
    LayerShield* shield = world.scene().addChild(LayerShield::create(), 2);
    // Ten seconds at 60 frames per second, well past the lifetime used in the first test.
    world.step(600);
    tap(world, {1, 1});
    EXPECT_EQ(button.releases, 0);
    // The scene owned the shield, so the raw pointer must not be used after this.
    shield->removeFromParent();
    tap(world, {1, 1});
    EXPECT_EQ(button.releases, 1);
}

}  // namespace
