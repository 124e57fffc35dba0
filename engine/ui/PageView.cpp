/*
 * Slides a strip of pages sideways, either under a finger or over time, and both ways move it
 * through setOffset. A touch records the starting offset, its moves add up until they count as a
 * swipe, and the release picks a page and passes it to settleOn. That stores the two ends of the
 * slide, and update then carries the strip along frame by frame and reports the end. A negative
 * settleElapsed_ means no slide is running, which is how a finger or a direct jump stops one.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {
constexpr float kSwipeStart = 10.0f;   // finger motion that makes a touch a swipe
constexpr float kFlick = 30.0f;        // one move this long turns the page on release
constexpr float kBounceShare = 0.25f;  // how far past an end the strip may be pulled, of width
}  // namespace

namespace {

// The strip of pages draws only the pages that reach into the view: the others are out of
// sight (each a screen of buttons and numbers that would cost a batch or more for nothing).
class PageStrip : public Node {
public:
    explicit PageStrip(const PageView& view) : view_(view) {}

protected:
    // With width 400 and the strip at -100, pages 0 and 1 (left edges -100 and 300) are drawn and
    // page 2 (700) is not. Touching an edge does not count: at -400 page 0 is skipped.
    bool drawsChild(const Node& page) const override {
        const float width = view_.getContentSize().width;
        if (width <= 0) return true;
        const float left = getPositionX() + page.getPositionX();
        return left < width && left + width > 0;
    }

private:
    const PageView& view_;
};

}  // namespace

std::shared_ptr<PageView> PageView::create() {
    auto view = std::make_shared<PageView>();
    view->strip_ = view->addChild(std::make_shared<PageStrip>(*view));
    view->listener_ = EventListenerTouchOneByOne::create();
    // Not swallowing: the page's buttons, in front, see the touch first and let it through.
    view->listener_->setSwallowTouches(false);
    // The view holds the listener, so a shared pointer captured in these callbacks would form a
    // cycle and keep both alive.
    PageView* raw = view.get();
    view->listener_->onTouchBegan = [raw](Touch* t, Event*) { return raw->onTouchBegan(t); };
    view->listener_->onTouchMoved = [raw](Touch* t, Event*) { raw->onTouchMoved(t); };
    view->listener_->onTouchEnded = [raw](Touch* t, Event*) { raw->onTouchEnded(t); };
    // A cancelled touch ends like a release, so a strip dragged part of the way still settles on a
    // page.
    view->listener_->onTouchCancelled = [raw](Touch* t, Event*) { raw->onTouchEnded(t); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        view->listener_, raw);
    view->scheduleUpdate();
    return view;
}

PageView::PageView() {
    setAnchorPoint({0, 0});
    // Runs before create() has made the strip: with no pages, current_ is -1 and layoutPages
    // leaves strip_ alone.
    setContentSize(Director::getInstance().getWinSize());
}

void PageView::setContentSize(Size size) {
    Node::setContentSize(size);
    layoutPages();
}

void PageView::layoutPages() {
    const Size size = getContentSize();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setContentSize(size);
        pages_[i]->setAnchorPoint({0, 0});
        pages_[i]->setPosition(static_cast<float>(i) * size.width, 0);
    }
    if (current_ >= 0) {
        setOffset(-static_cast<float>(current_) * size.width);
    }
}

// Walks the subtree as it is when the page is added; buttons put on the page later keep their own
// swallow setting.
void PageView::prepareButtons(Node& node) {
    if (auto* button = dynamic_cast<Button*>(&node)) {
        button->setSwallowTouches(false);
    }
    for (const auto& child : node.getChildren()) {
        prepareButtons(*child);
    }
}

void PageView::takeTouchFromButtons(Node& node) {
    if (auto* button = dynamic_cast<Button*>(&node);
        button != nullptr && button->isTrackingTouch()) {
        button->cancelTrackedTouch();
    }
    for (const auto& child : node.getChildren()) {
        takeTouchFromButtons(*child);
    }
}

void PageView::addPage(std::shared_ptr<Node> page) {
    if (page == nullptr) {
        return;
    }
    prepareButtons(*page);
    pages_.push_back(strip_->addChild(std::move(page)));
    if (current_ < 0) {
        current_ = 0;
    }
    layoutPages();
}

void PageView::removeAllPages() {
    strip_->removeAllChildren();
    pages_.clear();
    current_ = -1;
    setOffset(0);
}

Node* PageView::getPage(std::size_t index) const {
    return index < pages_.size() ? pages_[index] : nullptr;
}

void PageView::setOffset(float offset) {
    offset_ = offset;
    strip_->setPosition(offset_, 0);
}

void PageView::setCurrentPageIndex(int index) {
    if (pages_.empty()) {
        return;
    }
    // The empty case has to return first, since clamp needs an upper bound no lower than 0.
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    settleElapsed_ = -1;
    setOffset(-static_cast<float>(current_) * getContentSize().width);
}

void PageView::scrollToPage(int index) {
    if (pages_.empty()) {
        return;
    }
    settleOn(std::clamp(index, 0, static_cast<int>(pages_.size()) - 1));
}

void PageView::settleOn(int index) {
    // Changes before the strip moves, so getCurrentPageIndex already names the target during the
    // slide.
    current_ = index;
    settleFrom_ = offset_;
    settleTo_ = -static_cast<float>(index) * getContentSize().width;
    settleElapsed_ = 0;
    // With no duration the slide finishes inside this call, Turning callback included.
    if (turnDuration_ <= 0) {
        update(0);
    }
}

void PageView::update(float dt) {
    if (settleElapsed_ < 0) {
        return;
    }
    settleElapsed_ += dt;
    const float t = turnDuration_ > 0 ? std::min(1.0f, settleElapsed_ / turnDuration_) : 1.0f;
    // Quick start, gentle arrival.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    // Halfway through the time, eased is 1 - 0.125 = 0.875, so a slide from 0 to -400 stands at
    // -350.
    setOffset(settleFrom_ + (settleTo_ - settleFrom_) * eased);
    if (t >= 1.0f) {
        // Cleared before the callback, so that a slide started from there is not wiped out.
        settleElapsed_ = -1;
        // Lands on the exact target, free of rounding, because onTouchEnded compares offsets for
        // equality.
        setOffset(settleTo_);
        if (callback_) {
            auto keep = getShared();
            callback_(this, EventType::Turning);
        }
    }
}

bool PageView::onTouchBegan(Touch* touch) {
    if (!touchEnabled_ || pages_.empty() || !isVisibleInHierarchy() || !isRunning()) {
        return false;
    }
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect{0, 0, getContentSize().width, getContentSize().height}.containsPoint(local)) {
        return false;
    }
    // A settle in progress stops where it is; the finger takes over from there.
    settleElapsed_ = -1;
    dragging_ = false;
    dragStartOffset_ = offset_;
    dragTotal_ = 0;
    lastDelta_ = 0;
    return true;
}

void PageView::onTouchMoved(Touch* touch) {
    const float dx = touch->getDelta().x;
    dragTotal_ += dx;
    lastDelta_ = dx;
    // The sum is signed: 8 right and then 8 left is 0 and still no swipe.
    if (!dragging_ && std::fabs(dragTotal_) > kSwipeStart) {
        dragging_ = true;
        takeTouchFromButtons(*strip_);
    }
    if (!dragging_) {
        return;
    }
    const float width = getContentSize().width;
    const float first = 0.0f;
    const float last = -static_cast<float>(pages_.size() - 1) * width;
    const float slack = bounce_ ? width * kBounceShare : 0.0f;
    // Three pages of width 400 with bounce allow offsets from -900 to 100.
    setOffset(std::clamp(dragStartOffset_ + dragTotal_, last - slack, first + slack));
}

void PageView::onTouchEnded(Touch*) {
    if (!dragging_) {
        // A tap may have stopped a slide midway; this resumes it towards current_, unless another
        // slide has started meanwhile.
        if (settleElapsed_ < 0 &&
            offset_ != -static_cast<float>(current_) * getContentSize().width) {
            settleOn(current_);
        }
        return;
    }
    dragging_ = false;
    const float width = getContentSize().width;
    int target = current_;
    // At width 600, more than 100 to the left turns forward. This test comes first, so a last move
    // of -40 wins over a total of +150.
    if (dragTotal_ < -width / 6.0f || lastDelta_ < -kFlick) {
        target = current_ + 1;
    } else if (dragTotal_ > width / 6.0f || lastDelta_ > kFlick) {
        target = current_ - 1;
    }
    // Past either end the target clamps back to the current page, and that spring back also ends
    // in a Turning event.
    settleOn(std::clamp(target, 0, static_cast<int>(pages_.size()) - 1));
}

}  // namespace engine
