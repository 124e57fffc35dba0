#include <gtest/gtest.h>

#include <cstdlib>

#include "app/C.h"
#include "engine/FileUtils.h"
#include "engine/actions/MoveActions.h"
#include "engine/events/EventListenerCustom.h"
#include "support/DrivenDirector.h"
#include "widgets/MyMoveTo.h"

namespace {

class MyMoveToTest : public testing::Test {
protected:
    void SetUp() override {
        // The window size comes from C; its dictionary is read from the built assets.
        if (const char* assets = std::getenv("TANGLOOM_ASSETS"))
            engine::FileUtils::setAssetRoot(assets);
        C::initC();
        height_ = C::getSize().height;
        node_ = world_.scene().addChild(engine::Node::create());
        auto listener = engine::EventListenerCustom::create(
            "GameStartLayer", [this](engine::EventCustom*) { ++events_; });
        world_.director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }

    testsupport::DrivenDirector world_;  // scene and clock
    engine::Node* node_ = nullptr;       // the moved node
    float height_ = 0;                   // the window height in design units
    int events_ = 0;                     // "GameStartLayer" events raised
};

TEST_F(MyMoveToTest, RaisesTheEventOnEveryStepAboveTheLine) {
    struct Case {
        float toY;  // the target height above the window height
    };
    // 60 frames of 1/60 s from y = 0: after frame k, y = (H + d) k / 60.
    const Case cases[] = {{400}, {320 - 1}, {-500}};
    for (const Case& c : cases) {
        node_->setPosition(0, 0);
        events_ = 0;
        node_->runAction(MyMoveTo::create(1.0f, engine::Vec2{100, height_ + c.toY}));
        int first = 0;
        for (int frame = 1; frame <= 70; ++frame) {
            const int before = events_;
            world_.step(1);
            if (events_ > before && first == 0) first = frame;
            if (first != 0) {
                EXPECT_EQ(events_ - before, frame <= 60 ? 1 : 0) << frame;
            }
        }
        const float y = node_->getPositionY();
        EXPECT_FLOAT_EQ(y, height_ + c.toY);
        if (c.toY >= 320) {
            // y(k) = (H + d) k / 60 >= H + 320
            int expected = 1;
            while ((height_ + c.toY) * expected / 60.0f < height_ + 320) ++expected;
            EXPECT_EQ(first, expected);
            EXPECT_EQ(events_, 60 - expected + 1);
        } else {
            EXPECT_EQ(events_, 0) << c.toY;
        }
    }
}

TEST_F(MyMoveToTest, MovesRunningTogetherAddUp) {
    node_->setPosition(0, 0);
    node_->runAction(MyMoveTo::create(1.0f, engine::Vec2{100, 0}));
    node_->runAction(MyMoveBy::create(0.5f, engine::Vec2{0, 50}));
    node_->runAction(engine::MoveBy::create(1.0f, engine::Vec2{-20, 10}));
    world_.step(61);
    EXPECT_NEAR(node_->getPositionX(), 80.0f, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 60.0f, 1e-3f);
}

TEST_F(MyMoveToTest, CopiesAndReverses) {
    EXPECT_EQ(MyMoveTo::create(1.0f, engine::Vec2{1, 2})->reverse(), nullptr);
    const auto by = MyMoveBy::create(0.7f, engine::Vec3{10, -5, 0});
    const auto back = std::dynamic_pointer_cast<MyMoveBy>(by->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.7f);
    EXPECT_EQ(back->getPositionDelta(), (engine::Vec3{-10, 5, 0}));
    const auto copy = std::dynamic_pointer_cast<MyMoveBy>(by->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPositionDelta(), by->getPositionDelta());

    // A copy of a move-to goes to the same place from wherever its node is.
    const auto to = MyMoveTo::create(0.5f, engine::Vec2{30, 40});
    node_->setPosition(-100, -100);
    node_->runAction(to->clone());
    world_.step(31);
    EXPECT_NEAR(node_->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 40.0f, 1e-3f);
    EXPECT_NE(std::dynamic_pointer_cast<MyMoveTo>(to->clone()), nullptr);
}

}  // namespace
