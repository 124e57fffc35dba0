// What the board shows around a grabbed line, through the touch path on the driven clock: the
// rings at its ends and at the ends of its mirror, which leave when the line is let go, and the
// finish sweep that can be taken away any number of times.
#include <gtest/gtest.h>

#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/ClippingNode.h"
#include "engine/Sprite.h"

namespace {

class LineFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.ok()) << session.error(); }

    // The rings on the game box: sprites that are neither lines, points nor shadows, at `z`.
    int ringsAt(int z) const {
        MyGame* game = session.game();
        int n = 0;
        for (const auto& child : game->getGameBox()->getChildren()) {
            if (child->getLocalZOrder() != z || child->getTag() == 10 || child->getTag() == 11 ||
                child->getTag() == 9 || dynamic_cast<MyLine*>(child.get()) ||
                !dynamic_cast<engine::Sprite*>(child.get()))
                continue;
            ++n;
        }
        return n;
    }

    BoardSession session;
};

TEST_F(LineFeedbackTest, AMirrorEndOnTheMiddleRowGetsNoSecondRing) {
    MyGame* game = session.open(2, 2, 2);
    ASSERT_TRUE(session.settle());
    // (0, 2) to 10 leaves (0, 10), whose mirror (20, 10) ends on the middle row at 10.
    session.drag(session.lineIndex(0, 2), 10);
    ASSERT_EQ(game->getStepCount(), 1);
    ASSERT_TRUE(session.settle());
    session.step(20);  // the first line's rings are gone
    ASSERT_EQ(ringsAt(7), 0);
    const int line = session.lineIndex(0, 10);
    ASSERT_GE(line, 0);
    session.down(session.screenOfLineMiddle(line));
    session.step(5);
    ASSERT_TRUE(game->getIsTouching());
    EXPECT_EQ(ringsAt(7), 2);  // both ends of the grabbed line
    EXPECT_EQ(ringsAt(2), 1);  // only the mirror's end 20: point 10 is a first-set end
    session.up(session.screenOfLineMiddle(line));
    session.step(25);  // the band springs back; the rings shrink away in 0.3 s
    EXPECT_EQ(ringsAt(7), 0);
    EXPECT_EQ(ringsAt(2), 0);
}

TEST_F(LineFeedbackTest, TheFinishSweepCanBeTakenAwayTwice) {
    MyGame* game = session.open(1, 3, 6);
    ASSERT_TRUE(session.settle());
    game->removeLightClipe();  // before any finish: nothing to take
    session.drag(0, 12);
    ASSERT_TRUE(game->getIsLocked());
    engine::ClippingNode* sweep = game->getLightClip();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getParent(), game);
    EXPECT_EQ(sweep->getLocalZOrder(), 6);
    game->removeLightClipe();
    EXPECT_EQ(game->getLightClip(), nullptr);
    game->removeLightClipe();
    session.step(60);
}

}  // namespace
