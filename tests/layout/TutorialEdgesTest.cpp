// The tutorials on every shape: the pointing hand stays on the screen through its whole loop
// (the hint tutorial's hand points at the hint button at the bottom edge), and the lit windows
// in the dimming keep to the board and the goal box, never lighting part of the title bar.
#include <gtest/gtest.h>

#include <vector>

#include "app/C.h"
#include "board/BoardSession.h"
#include "core/board/MyGame.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ingame/GamingLayer.h"
#include "ingame/TutorialArt.h"
#include "support/SceneBounds.h"
#include "widgets/MyButton.h"

namespace {

// Runs two checks on a live board session, once for each window shape listed at the end. The
// fixture sizes the director's frame and then reads the visible rectangle that both tests measure
// with. One test steps frame by frame and holds the hand's painted box against that rectangle. The
// other opens each mode, lets it run, and intersects the children of the dimming's stencil with
// the pictures of the title bar.
struct Shape {
    float width, height;  // window pixels
};

class TutorialEdgesTest : public ::testing::TestWithParam<Shape> {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests use session
    // without a null check.
    void SetUp() override {
        if (BoardSession::gameLevels().empty()) GTEST_SKIP() << "no level file in the asset tree";
        session = std::make_unique<BoardSession>(BoardSession::gameLevels());
        ASSERT_TRUE(session->ok()) << session->error();
        engine::Director& director = engine::Director::getInstance();
        // The director is a singleton and may still hold the previous shape's size, so the frame
        // is set before initC runs and before the visible rectangle is read.
        director.setFrameSize(GetParam().width, GetParam().height);
        C::initC();
        visible = {director.getVisibleOrigin(), director.getVisibleSize()};
    }

    // The tutorial's hand on the board layer, null while there is none.
    const engine::Sprite* hand() const {
        // The z order alone does not settle it: a child at that order which is not a sprite is
        // passed over, and the first sprite there wins.
        for (const auto& child : session->game()->getChildren()) {
            if (child->getLocalZOrder() != TutorialArt::kHandZ) continue;
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get()))
                return sprite;
        }
        return nullptr;
    }

    std::unique_ptr<BoardSession> session;
    engine::Rect visible;
};

TEST_P(TutorialEdgesTest, TheHintTutorialsHandStaysOnTheScreen) {
    ASSERT_NE(session->open(1, 2, 2), nullptr);
    int seen = 0;  // frames the hand showed
    for (int frame = 0; frame < 6 * 60; ++frame) {
        session->step();
        const engine::Sprite* h = hand();
        // Frames without a hand, or with a fully transparent one, are neither measured nor
        // counted.
        if (!h || h->getDisplayedOpacity() == 0) continue;
        ++seen;
        const auto painted = scenebounds::walk(*h, visible);
        ASSERT_FALSE(painted.empty());
        const engine::Rect& box = painted.front().box;
        // Touching an edge still passes. The assertion ends the test at the first bad frame
        // instead of repeating the failure for the rest of the loop.
        ASSERT_TRUE(box.getMinX() >= visible.getMinX() && box.getMaxX() <= visible.getMaxX() &&
                    box.getMinY() >= visible.getMinY() && box.getMaxY() <= visible.getMaxY())
            << "frame " << frame << ": the hand paints [" << box.origin.x << " " << box.origin.y
            << " " << box.size.width << " x " << box.size.height << "] on a screen "
            << visible.size.width << " x " << visible.size.height;
    }
    // Without this, a tutorial that never showed its hand would pass, having measured nothing.
    EXPECT_GT(seen, 0) << "no hand showed";
}

TEST_P(TutorialEdgesTest, TheLitWindowsKeepClearOfTheTitleBar) {
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        MyGame* game = session->open(mode, 1, 1);
        ASSERT_NE(game, nullptr);
        session->step(3 * 60);
        auto* box = dynamic_cast<engine::ClippingNode*>(game->getBlackBox());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->getStencil(), nullptr);
        const engine::Node* bar = game->getGamingLayer()->getSetButton()->getParent();
        // Only pictures count as the bar's area; an empty list would let every window pass, hence
        // the assertion below.
        std::vector<engine::Rect> barPictures;
        for (const scenebounds::Element& e : scenebounds::walk(*bar, visible))
            if (e.kind == "picture") barPictures.push_back(e.box);
        ASSERT_FALSE(barPictures.empty());
        int windows = 0;
        for (const auto& window : box->getStencil()->getChildren()) {
            ++windows;
            const engine::Size s = window->getContentSize();
            // The transform takes the window's own rectangle to world space, so its ancestors'
            // positions and scales are included.
            const engine::Rect lit =
                window->getNodeToWorldTransform().applyRect({0, 0, s.width, s.height});
            for (const engine::Rect& picture : barPictures) {
                // Width or height comes out negative when the two lie apart on that axis.
                const engine::Rect overlap{std::max(lit.getMinX(), picture.getMinX()),
                                           std::max(lit.getMinY(), picture.getMinY()),
                                           std::min(lit.getMaxX(), picture.getMaxX()) -
                                               std::max(lit.getMinX(), picture.getMinX()),
                                           std::min(lit.getMaxY(), picture.getMaxY()) -
                                               std::max(lit.getMinY(), picture.getMinY())};
                // Both sides must exceed half a unit: a window reaching up to 300 under a picture
                // starting at 299.7 overlaps by 0.3 and passes, while one starting at 299 fails if
                // they also share width.
                EXPECT_FALSE(overlap.size.width > 0.5f && overlap.size.height > 0.5f)
                    << "a window [" << lit.origin.x << " " << lit.origin.y << " " << lit.size.width
                    << " x " << lit.size.height << "] lights " << overlap.size.height
                    << " units of the title bar, whose picture runs down to " << picture.getMinY();
            }
        }
        EXPECT_GT(windows, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialEdgesTest,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2400}, Shape{1080, 2520},
                                           Shape{1536, 2048}, Shape{834, 1194}, Shape{1200, 1200}));

}  // namespace
