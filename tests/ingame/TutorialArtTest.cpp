// The tutorial's pieces on the driven clock: the dimming lit only inside its windows, the
// hand's loops, the text sliding in and out.
#include <gtest/gtest.h>

#include <array>

#include "app/C.h"
#include "board/BoardSession.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ingame/TutorialArt.h"
#include "support/HeadlessGL.h"

namespace {

// Each test gets a fresh session and an empty board node, so an empty child list at the end of a
// test shows that the piece under test removed itself. The session must exist before SetUp asks
// the director for the running scene. That scene owns the board, and the fixture keeps only a raw
// pointer to it.
class TutorialArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        board = engine::Director::getInstance().getRunningScene()->addChild(engine::Node::create());
    }

    BoardSession session;
    engine::Node* board = nullptr;
};

TEST_F(TutorialArtTest, WindowAddsItsMarginAroundTheLitPoints) {
    // The four numbers are an origin and a size: the centre is 100 + 300 / 2 = 250 across and 200
    // + 0 / 2 = 200 up. The margin adds 128 to each dimension, 64 per side, so a flat line of
    // height 0 still gets a window 128 high.
    const TutorialArt::Window w = TutorialArt::windowAround({100, 200, 300, 0});
    EXPECT_EQ(w.centre, (engine::Vec2{250, 200}));
    EXPECT_EQ(w.size, (engine::Size{428, 128}));
}

TEST_F(TutorialArtTest, BlackBoxFadesInAfterItsDelay) {
    const std::array<TutorialArt::Window, 1> windows{{{{500, 500}, {300, 300}}}};
    engine::ClippingNode* box = TutorialArt::makeBlackBox(board, windows, 0.5f);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isInverted());
    EXPECT_FLOAT_EQ(box->getAlphaThreshold(), 0.5f);
    EXPECT_EQ(box->getLocalZOrder(), TutorialArt::kBlackBoxZ);
    EXPECT_EQ(box->getOpacity(), 0);
    // At 60 frames a second the 0.5 s delay takes exactly these 30 frames, so the box must still
    // be fully transparent here.
    session.step(30);
    EXPECT_EQ(box->getOpacity(), 0);
    session.step(19);
    EXPECT_EQ(box->getOpacity(), 255);
    TutorialArt::fadeBlackBoxAway(box);
    session.step(19);
    // The faded box has left its parent by now, so the check reads the board and no longer touches
    // the box pointer.
    EXPECT_TRUE(board->getChildren().empty());
}

TEST_F(TutorialArtTest, DimsEverythingButTheInsideOfItsWindows) {
    TL_REQUIRE_GL(gl);
    // A bright picture under the dimming; one window in the left half of the small surface.
    auto holder = engine::Node::create();
    auto bright = engine::LayerColor::create({255, 255, 255, 255}, 64, 64);
    ASSERT_NE(bright, nullptr);
    holder->addChild(std::move(bright));
    engine::Node* root = board->addChild(std::move(holder));
    // Centre (16, 32) and size 24 x 40 light x from 4 to 28 and y from 12 to 52, so the sample at
    // x = 50 falls well outside.
    const std::array<TutorialArt::Window, 1> windows{{{{16, 32}, {24, 40}}}};
    ASSERT_NE(TutorialArt::makeBlackBox(root, windows, 0.0f), nullptr);
    session.step(19);
    const engine::Image frame = gl->drawFrame(*root);
    EXPECT_GT(testsupport::pixelAt(frame, 16, 32).r, 240);     // inside the window
    // 255 * 0.4 is 102, and the bounds of 90 and 115 leave room for rounding and blending.
    const int dimmed = testsupport::pixelAt(frame, 50, 32).r;  // outside: 255 * (1 - 0.6)
    EXPECT_GT(dimmed, 90);
    EXPECT_LT(dimmed, 115);
}

TEST_F(TutorialArtTest, DragHandTakesLongerForALongerMove) {
    // Press 0.25 s and wait 0.3 s after the first delay, then travel at the speed.
    struct Case {
        float distance;      // units from start to end
        int framesToArrive;  // frames from creation until the hand reaches the end
    };
    for (const Case& c : {Case{200, 60 * 1 + 33 + 60}, Case{400, 60 * 1 + 33 + 120}}) {
        // High enough above the bottom edge for the hand to hang below its fingertip.
        engine::Sprite* hand = TutorialArt::makeHand(board, {100, 400}, {100 + c.distance, 400},
                                                     TutorialArt::HandLoop::Drag, 1.0f, 0.9f, 200);
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->getOpacity(), 0);
        EXPECT_FLOAT_EQ(hand->getScale(), 1.2f);
        session.step(c.framesToArrive - 3);
        EXPECT_LT(hand->getPositionX(), 100 + c.distance - 1.0f) << c.distance;
        EXPECT_EQ(hand->getOpacity(), 255);
        session.step(4);
        EXPECT_NEAR(hand->getPositionX(), 100 + c.distance, 0.01f) << c.distance;
        // Faded out, rested, and back at the start pressing again.
        session.step(18 + 54 + 2);
        EXPECT_EQ(hand->getPosition(), (engine::Vec2{100, 400}));
        EXPECT_EQ(hand->getOpacity(), 255);  // the next press has begun
        hand->removeFromParent();
    }
}

TEST_F(TutorialArtTest, AHandPointingNearTheBottomEdgeReachesDownFromAbove) {
    struct Case {
        float fingertipY;  // where it points
        bool fromAbove;    // mirrored, reaching down
    };
    for (const Case& c : {Case{150, true}, Case{600, false}}) {
        const engine::Vec2 at = engine::Vec2{500, c.fingertipY} + TutorialArt::kFingertipOffset;
        engine::Sprite* hand =
            TutorialArt::makeHand(board, at, at, TutorialArt::HandLoop::DoubleTap, 0.0f, 0.9f, 200);
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->isFlippedY(), c.fromAbove) << c.fingertipY;
        // The mirrored hand's fingertip, below its centre, stays on the spot pointed at.
        const float tipY =
            hand->getPositionY() + (c.fromAbove ? -1.0f : 1.0f) * -TutorialArt::kFingertipOffset.y;
        EXPECT_FLOAT_EQ(tipY, c.fingertipY);
        session.step(2);  // pressing, at its largest
        const float bottom =
            hand->getPositionY() - 0.5f * hand->getContentSize().height * hand->getScaleY();
        EXPECT_GE(bottom, 0.0f) << c.fingertipY;
        hand->removeFromParent();
    }
}

TEST_F(TutorialArtTest, TapHandPressesTwiceOnTheSpot) {
    engine::Sprite* hand = TutorialArt::makeHand(board, {300, 300}, {300, 300},
                                                 TutorialArt::HandLoop::DoubleTap, 0.0f, 0.9f, 200);
    ASSERT_NE(hand, nullptr);
    session.step(2);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_GT(hand->getScale(), 1.25f);
    // The steps add up, so the checks fall at frames 2, 20, 56 and 74 after creation; changing one
    // step moves every later check.
    session.step(18);
    EXPECT_NEAR(hand->getScale(), 1.0f, 0.02f);
    session.step(36);
    EXPECT_NEAR(hand->getScale(), 1.0f, 0.02f);
    session.step(18);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getPosition(), (engine::Vec2{300, 300}));
}

TEST_F(TutorialArtTest, TextSlidesInFromTheLeftAndOutToTheRight) {
    const engine::Size size = C::getSize();
    engine::Label* text = TutorialArt::makeText(board, "Pull the line", 0.3f);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), (engine::Vec2{0.5f * size.width - 75, size.height / 9}));
    EXPECT_EQ(text->getOpacity(), 0);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Center);
    // 18 frames for the 0.3 s delay and 25 for the slide, which covers the 75 units from the
    // starting offset to the centre.
    session.step(18 + 25);
    EXPECT_NEAR(text->getPositionX(), 0.5f * size.width, 1e-3f);
    EXPECT_EQ(text->getOpacity(), 255);
    TutorialArt::slideTextAway(text);
    session.step(25);
    EXPECT_TRUE(board->getChildren().empty());
}

}  // namespace
