// The lit windows of each tutorial step on the game's own first levels, through the touch path
// on the driven clock: the move and the goal box, except at the double tap of double mode (none)
// and at its automatic switch (the move only); none at all in the hint tutorial.
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "engine/ClippingNode.h"
#include "ingame/GamingLayer.h"

namespace {

constexpr int kFramesPerSecond = 60;

class TutorialWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (BoardSession::gameLevels().empty()) GTEST_SKIP() << "no level file in the asset tree";
        session = std::make_unique<BoardSession>(BoardSession::gameLevels());
        ASSERT_TRUE(session->ok()) << session->error();
    }

    // Windows of the current dimming, or -1 when there is none.
    int windows() const {
        auto* box = dynamic_cast<engine::ClippingNode*>(session->game()->getBlackBox());
        if (!box || !box->getStencil()) return -1;
        return static_cast<int>(box->getStencil()->getChildrenCount());
    }
    // Whether the first window covers the world positions of `points`.
    bool litAround(const std::vector<int>& points) const {
        auto* box = dynamic_cast<engine::ClippingNode*>(session->game()->getBlackBox());
        const engine::Node* window = box->getStencil()->getChildren().front().get();
        const engine::Rect r = window->getBoundingBox();
        for (int n : points)
            if (!r.containsPoint(box->convertToNodeSpace(session->screenOfPoint(n)))) return false;
        return true;
    }
    void pull(int a, int b, int p) {
        const int index = session->lineIndex(a, b);
        ASSERT_GE(index, 0) << a << "-" << b;
        session->drag(index, p);
        session->step(kFramesPerSecond);
    }

    std::unique_ptr<BoardSession> session;
};

TEST_F(TutorialWindowsTest, NormalStepsLightTheMoveAndTheGoal) {
    MyGame* game = session->open(1, 1, 1);
    session->step(kFramesPerSecond * 2 + 1);
    EXPECT_EQ(windows(), 2);
    EXPECT_TRUE(litAround({6, 8, 16}));
    session->step(kFramesPerSecond * 53 / 10 + kFramesPerSecond);
    ASSERT_EQ(game->getHelpStep(), 2);
    EXPECT_EQ(windows(), 2);
    EXPECT_TRUE(litAround({6, 8, 1}));
    pull(6, 8, 2);
    ASSERT_EQ(game->getHelpStep(), 3);
    EXPECT_EQ(windows(), 2);
    EXPECT_TRUE(litAround({8, 18, 9}));
}

TEST_F(TutorialWindowsTest, DoubleModeLightsNothingAtTheTapAndOnlyTheMoveAtTheSwitch) {
    MyGame* game = session->open(3, 1, 1);
    session->step(kFramesPerSecond * 3);
    ASSERT_EQ(game->getHelpStep(), 1);
    EXPECT_EQ(windows(), 2);
    pull(6, 8, 12);
    ASSERT_EQ(game->getHelpStep(), 2);
    EXPECT_EQ(windows(), 0);
    session->doubleTap(session->screenOfPoint(18));
    ASSERT_EQ(game->getHelpStep(), 3);
    EXPECT_EQ(windows(), 1);
    EXPECT_TRUE(litAround({6, 8, 16}));
    session->step(kFramesPerSecond * 21 / 10);
    ASSERT_EQ(game->getHelpStep(), 4);
    EXPECT_EQ(windows(), 2);
    EXPECT_TRUE(litAround({16, 18, 13}));
}

TEST_F(TutorialWindowsTest, TheHintTutorialDimsEverythingButItsButton) {
    MyGame* game = session->open(1, 2, 2);
    session->step(kFramesPerSecond * 3);
    ASSERT_EQ(game->getHelpStep(), 1);
    EXPECT_EQ(windows(), 0);
    ASSERT_NE(game->getBlackBox(), nullptr);
    EXPECT_EQ(game->getBlackBox()->getChildrenCount(), 2u);  // the dimming and the button
}

}  // namespace
