/*
 * Drives a page view by simulated touches and fixed clock steps and checks which page it settles
 * on, where the strip stands and what gets drawn. The page index changes as soon as a turn is
 * decided, while the scroll offset follows over the turn duration and the listener hears of it
 * only at the end. Most tests therefore act, check the index, step the director and then check
 * offset and events. The strip's offset is negative to the left: page n rests at -n times the page
 * width.
 */
#include <gtest/gtest.h>

#include "engine/LayerColor.h"
#include "engine/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"

namespace {

using engine::PageView;

class PageViewTest : public ::testing::Test {
protected:
    // Three blank pages, each 1000 wide, rest at offsets 0, -1000 and -2000. The turn lasts 0.5 s,
    // which is 30 steps of the driven clock.
    void SetUp() override {
        auto view = PageView::create();
        view->setContentSize({1000, 1000});
        view->setPageTurnDuration(0.5f);
        for (int i = 0; i < 3; ++i) {
            view->addPage(engine::Node::create());
        }
        // Stores the index the view reports at the moment of the event, so the vector shows both
        // how many turns finished and where they ended.
        view->addEventListener([this](PageView* sender, PageView::EventType) {
            turned_.push_back(sender->getCurrentPageIndex());
        });
        view_ = director_.scene().addChild(view);
    }
    // Plays one finger from press to release at a fixed height, with evenly spaced moves: 800 to
    // 600 in five steps passes 760, 720, 680 and 640. The last move already lands on toX, so the
    // release adds no distance.
    void swipe(float fromX, float toX, int steps = 5) {
        auto& touches = director_.director().getEventDispatcher();
        touches.touchBegan(1, {fromX, 500});
        for (int i = 1; i <= steps; ++i) {
            touches.touchMoved(1, {fromX + (toX - fromX) * i / steps, 500});
        }
        touches.touchEnded(1, {toX, 500});
    }

    testsupport::DrivenDirector director_;
    PageView* view_ = nullptr;
    std::vector<int> turned_;
};

TEST_F(PageViewTest, ASwipePastASixthTurnsThePageInTheTurnDuration) {
    swipe(800, 600);  // 200 units left, more than 1000 / 6
    EXPECT_EQ(view_->getCurrentPageIndex(), 1);
    // One step short of the full duration the strip must still be on its way and the listener
    // silent, although the index has changed already.
    director_.step(29);
    EXPECT_TRUE(turned_.empty());
    EXPECT_GT(view_->getScrollOffset(), -1000);
    director_.step(1);  // 30 frames = 0.5 s
    EXPECT_EQ(turned_, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(view_->getScrollOffset(), -1000);
    // The offset alone could be right while the pages stood elsewhere; this checks that page 1
    // really has its corner at the left edge.
    EXPECT_FLOAT_EQ(view_->getPage(1)->convertToWorldSpace({0, 0}).x, 0);
}

TEST_F(PageViewTest, AShortSwipeSettlesBackAndTheEndsBounce) {
    // 50 units is less than the sixth of the width, about 167, that a turn needs.
    swipe(500, 450);
    director_.step(30);
    EXPECT_EQ(view_->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(view_->getScrollOffset(), 0);

    // Pulled right at the first page: the strip follows a little, then springs back.
    auto& touches = director_.director().getEventDispatcher();
    touches.touchBegan(1, {100, 500});
    touches.touchMoved(1, {400, 500});
    // Checked with the finger still down: the strip gives way, but by less than the 300 units the
    // finger moved.
    EXPECT_GT(view_->getScrollOffset(), 0);
    EXPECT_LE(view_->getScrollOffset(), 250);
    touches.touchEnded(1, {400, 500});
    director_.step(30);
    EXPECT_EQ(view_->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(view_->getScrollOffset(), 0);
}

TEST_F(PageViewTest, ScrollToPageMovesAtOnceInIndexAndOverTimeOnScreen) {
    view_->scrollToPage(2);
    EXPECT_EQ(view_->getCurrentPageIndex(), 2);
    director_.step(30);
    EXPECT_EQ(turned_, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(view_->getScrollOffset(), -2000);
    // Already on the last page, so the clamped request leaves the index as it is.
    view_->scrollToPage(7);  // clamped to the last page
    EXPECT_EQ(view_->getCurrentPageIndex(), 2);
    // Unlike scrollToPage this jumps: the offset is right with no step in between.
    view_->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(view_->getScrollOffset(), 0);
}

// Pages out of the view are not drawn; a page that comes into view after the strip moved
// while it was left out is drawn where it now stands.
TEST(PageViewDrawing, DrawsOnlyThePagesInTheView) {
    TL_REQUIRE_GL(gl);
    testsupport::DrivenDirector director;
    auto view = PageView::create();
    const float w = testsupport::HeadlessGL::kWidth, h = testsupport::HeadlessGL::kHeight;
    view->setContentSize({w, h});
    view->setPageTurnDuration(0.5f);
    const engine::Color3B colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const engine::Color3B colour : colours) {
        auto page = engine::Node::create();
        page->setContentSize({w, h});
        auto square = engine::LayerColor::create({colour.r, colour.g, colour.b, 255});
        square->setContentSize({w / 2, h / 2});
        // A square of half the size, set in by a quarter, covers the middle of its page, so the
        // centre pixel shows the colour of the page that fills the view.
        square->setPosition(w / 4, h / 4);
        page->addChild(std::move(square));
        view->addPage(std::move(page));
    }
    PageView* shown = director.scene().addChild(std::move(view));
    // Draws the scene as well as reading the pixel, so the renderer statistics read after a call
    // describe that frame.
    auto centre = [&] {
        const engine::Image frame = gl->drawFrame(director.scene());
        return testsupport::pixelAt(frame, static_cast<int>(w / 2), static_cast<int>(h / 2));
    };
    EXPECT_EQ(centre().r, 255);
    EXPECT_EQ(gl->renderer().lastFrameStats().quads, 1) << "only the first page's square";
    shown->scrollToPage(2);
    director.step(10);
    // Called only for its draw; the colour is not looked at in mid-slide.
    centre();
    EXPECT_EQ(gl->renderer().lastFrameStats().quads, 2) << "two pages meet while it slides";
    director.step(60);
    const testsupport::Rgba last = centre();
    EXPECT_EQ(last.b, 255);
    EXPECT_EQ(last.r, 0);
    EXPECT_EQ(gl->renderer().lastFrameStats().quads, 1);
}

// The button and the view compete for the same touch: a small movement leaves the click to the
// button, while a swipe cancels it and turns the page.
TEST_F(PageViewTest, ButtonsOnPagesClickOnTapsAndLetSwipesThrough) {
    auto texture =
        engine::Texture2D::create(testsupport::makeImage(100, 100,
                                                         [](int, int) {
                                                             return testsupport::Rgba{9, 9, 9, 255};
                                                         }),
                                  engine::PixelFormat::RGBA8888);
    // The button looks its picture up by this name, so the frame must be registered first. The
    // cache is shared by the whole process, hence the clearing at the end.
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::create(texture, {0, 0, 100, 100}), "page_button.png");
    auto page = engine::Node::create();
    auto button =
        engine::Button::create("page_button.png", "", "", engine::Button::TextureResType::Plist);
    button->setPosition(500, 500);
    std::vector<engine::Button::TouchEventType> events;
    button->addTouchEventListener(
        [&](engine::Button*, engine::Button::TouchEventType t) { events.push_back(t); });
    page->addChild(button);
    // Replaces the fixture's pages so that the button's page is index 0 and there is a second one
    // to swipe to.
    view_->removeAllPages();
    view_->addPage(page);
    view_->addPage(engine::Node::create());

    swipe(500, 505, 1);  // a tap with a little jitter
    EXPECT_EQ(events.back(), engine::Button::TouchEventType::Ended);
    events.clear();
    // 270 units to the left is well over a sixth of 1000, so the page turns. The button gets
    // Canceled and no Ended, or the swipe would also count as a click.
    swipe(520, 250);  // a swipe that starts on the button
    EXPECT_EQ(events.back(), engine::Button::TouchEventType::Canceled);
    EXPECT_EQ(std::count(events.begin(), events.end(), engine::Button::TouchEventType::Ended), 0);
    EXPECT_EQ(view_->getCurrentPageIndex(), 1);
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
}

}  // namespace
