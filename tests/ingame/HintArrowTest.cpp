// The hint arrow and the double-tap cue on the driven clock: the arrow's parts and turn, the
// mask that draws and rubs out the arrow in 2.4 s, and what a frame shows at those moments.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardSession.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ingame/HintArrow.h"
#include "support/HeadlessGL.h"

namespace {

constexpr int kFramesPerSecond = 60;

class HintArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        parent =
            engine::Director::getInstance().getRunningScene()->addChild(engine::Node::create());
    }

    engine::Sprite* mask(engine::ClippingNode* arrow) const {
        return dynamic_cast<engine::Sprite*>(arrow->getStencil());
    }
    // The shaft and the head, in the order they were added.
    engine::Sprite* part(engine::ClippingNode* arrow, std::size_t i) const {
        return dynamic_cast<engine::Sprite*>(arrow->getChildren().at(i).get());
    }

    BoardSession session;
    engine::Node* parent = nullptr;
};

TEST_F(HintArrowTest, TurnsTheUpwardArtTowardsTheTarget) {
    struct Case {
        engine::Vec2 d;  // direction from start to end
        float expected;  // clockwise degrees
    };
    for (const Case& c :
         {Case{{0, 100}, 0.0f}, Case{{100, 0}, 90.0f}, Case{{-100, 0}, -90.0f},
          Case{{100, 100}, 45.0f}, Case{{-100, -100}, -135.0f}, Case{{0, -100}, 180.0f}}) {
        EXPECT_NEAR(std::abs(HintArrow::rotationFor(c.d)), std::abs(c.expected), 1e-3f)
            << c.d.x << "," << c.d.y;
        if (c.expected != 180.0f) {
            EXPECT_NEAR(HintArrow::rotationFor(c.d), c.expected, 1e-3f) << c.d.x << "," << c.d.y;
        }
    }
}

TEST_F(HintArrowTest, ShaftRunsFromTheStartAndTheHeadAlwaysCoversTheLast34Units) {
    struct Case {
        engine::Vec2 a, b;  // start and end
    };
    // A long arrow, and one between neighbouring points (0.18 of a 900-unit card).
    for (const Case& c : {Case{{100, 100}, {100, 600}}, Case{{100, 100}, {262, 100}}}) {
        engine::ClippingNode* arrow = HintArrow::make(parent, c.a, c.b, 1.2f);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(arrow->isInverted());
        EXPECT_EQ(arrow->getLocalZOrder(), HintArrow::kZOrder);
        const float length = c.a.distance(c.b);
        engine::Sprite* shaft = part(arrow, 0);
        engine::Sprite* head = part(arrow, 1);
        EXPECT_EQ(shaft->getPosition(), c.a);
        EXPECT_EQ(shaft->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
        EXPECT_NEAR(shaft->getScaleY() * 172.0f, length - 34.0f, 1e-2f);
        EXPECT_EQ(head->getPosition(), c.b);
        EXPECT_EQ(head->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
        EXPECT_NEAR(head->getScaleY(), 1.0f, 1e-5f);
        EXPECT_NEAR(mask(arrow)->getScaleX(), 20.0f, 1e-5f);
        EXPECT_NEAR(mask(arrow)->getScaleY() * 172.0f, length, 1e-2f);
        arrow->removeFromParent();
    }
}

TEST_F(HintArrowTest, RefusesAnArrowShorterThanItsHead) {
    EXPECT_EQ(HintArrow::make(parent, {10, 10}, {10, 30}, 1.2f), nullptr);
    EXPECT_EQ(HintArrow::make(parent, {10, 10}, {10, 10}, 1.2f), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(HintArrowTest, MaskShrinksToTheEndThenGrowsBackFromTheStartEvery2point4Seconds) {
    const engine::Vec2 a{100, 100};
    const engine::Vec2 b{400, 500};
    engine::ClippingNode* arrow = HintArrow::make(parent, a, b, HintArrow::kHalfCycle);
    ASSERT_NE(arrow, nullptr);
    engine::Sprite* m = mask(arrow);
    const float full = a.distance(b) / 172.0f;
    EXPECT_EQ(m->getPosition(), b);
    session.step(kFramesPerSecond * 6 / 10);  // 0.6 s: half drawn
    EXPECT_GT(m->getScaleY(), 0.1f * full);
    EXPECT_LT(m->getScaleY(), 0.9f * full);
    EXPECT_EQ(m->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
    session.step(kFramesPerSecond * 6 / 10 + 1);  // 1.2 s: fully drawn, the mask moves to A
    EXPECT_LT(m->getScaleY(), 0.02f * full);
    EXPECT_EQ(m->getPosition(), a);
    EXPECT_EQ(m->getAnchorPoint(), (engine::Vec2{0.5f, 0.0f}));
    session.step(kFramesPerSecond * 12 / 10);  // 2.4 s: hidden again, the mask back at B
    EXPECT_NEAR(m->getScaleY(), full, 0.02f * full);
    EXPECT_EQ(m->getPosition(), b);
    EXPECT_EQ(m->getAnchorPoint(), (engine::Vec2{0.5f, 1.0f}));
    session.step(kFramesPerSecond * 12 / 10);  // a second cycle repeats the first
    EXPECT_LT(m->getScaleY(), 0.02f * full);
}

TEST_F(HintArrowTest, DrawsNothingAtFirstAndTheWholeArrowHalfACycleLater) {
    TL_REQUIRE_GL(gl);
    // A scaled holder fits the arrow into the small test surface: start (32, 8), end (32, 56).
    auto holder = engine::Node::create();
    holder->setScale(0.2f);
    ASSERT_NE(HintArrow::make(holder.get(), {160, 40}, {160, 280}, HintArrow::kHalfCycle), nullptr);
    engine::Node* root = parent->addChild(std::move(holder));
    const auto lit = [&](int y) {
        const testsupport::Rgba p = testsupport::pixelAt(gl->drawFrame(*root), 32, y);
        return p.r + p.g + p.b > 60;
    };
    EXPECT_FALSE(lit(20));
    EXPECT_FALSE(lit(50));
    session.step(kFramesPerSecond * 12 / 10 + 1);
    EXPECT_TRUE(lit(20));
    EXPECT_TRUE(lit(50));
}

TEST_F(HintArrowTest, DoubleTapCuePulsesTwiceAndRests) {
    engine::Label* cue = DoubleTapCue::make(parent, {300, 900}, false);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->getPosition(), (engine::Vec2{300, 900}));
    EXPECT_EQ(cue->getTextColor(), (engine::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(cue->getOpacity(), 0);
    EXPECT_EQ(cue->getScale(), 0.0f);
    session.step(18);  // 0.3 s: grown and shown
    EXPECT_NEAR(cue->getScale(), 1.0f, 1e-3f);
    EXPECT_EQ(cue->getOpacity(), 255);
    session.step(18);  // 0.6 s: shrunk and gone
    EXPECT_NEAR(cue->getScale(), 0.5f, 1e-3f);
    EXPECT_EQ(cue->getOpacity(), 0);
    session.step(18 * 2 + 54);  // the second pulse and the rest: 2.1 s in all
    EXPECT_EQ(cue->getOpacity(), 0);
    session.step(18);  // the next cycle starts over
    EXPECT_EQ(cue->getOpacity(), 255);

    engine::Label* white = DoubleTapCue::make(parent, {300, 900}, true);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
}

}  // namespace
