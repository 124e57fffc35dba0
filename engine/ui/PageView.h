#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// Pages side by side, one page-width apart, swiped horizontally. A release settles on the
// neighbouring page when the page was dragged past a sixth of its width (or flicked), else
// back on the current one; at the ends the pages can be pulled a little (bounce) and spring
// back. Settling takes the page-turn duration, on the frame clock. The Turning event comes
// when a settle ends. Buttons on the pages keep working: a touch that becomes a swipe is
// taken back from them.
class PageView : public Node {
public:
    enum class EventType { Turning };
    using EventCallback = std::function<void(PageView* sender, EventType type)>;

    static std::shared_ptr<PageView> create();

    PageView();

    // Pages are given the view's size and laid out left to right.
    void addPage(std::shared_ptr<Node> page);
    void removeAllPages();
    std::size_t getPageCount() const { return pages_.size(); }
    Node* getPage(std::size_t index) const;

    // Index of the page shown (or being settled on); -1 without pages.
    int getCurrentPageIndex() const { return current_; }
    // Jumps without animation.
    void setCurrentPageIndex(int index);
    // Slides to the page over the page-turn duration.
    void scrollToPage(int index);

    void setPageTurnDuration(float seconds) { turnDuration_ = seconds > 0 ? seconds : 0; }
    float getPageTurnDuration() const { return turnDuration_; }
    void setBounceEnabled(bool bounce) { bounce_ = bounce; }
    bool isBounceEnabled() const { return bounce_; }
    // There is no scroll bar to draw; kept so that callers can say they want none.
    void setScrollBarEnabled(bool) {}
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    // Horizontal offset of the page strip: -index * width when settled.
    float getScrollOffset() const { return offset_; }
    void setContentSize(Size size) override;
    void update(float dt) override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void settleOn(int index);
    void setOffset(float offset);
    void layoutPages();
    void takeTouchFromButtons(Node& node);
    void prepareButtons(Node& node);

    Node* strip_ = nullptr;      // holds the pages, moves with the offset
    std::vector<Node*> pages_;   // in order, children of strip_
    int current_ = -1;           // page shown or being settled on
    float offset_ = 0;           // strip x
    float turnDuration_ = 0.3f;  // settle time
    bool bounce_ = true;         // may be pulled past the ends
    bool touchEnabled_ = true;   // takes swipes
    bool dragging_ = false;      // the touch became a swipe
    float dragStartOffset_ = 0;  // offset when the touch began
    float dragTotal_ = 0;        // finger motion so far
    float lastDelta_ = 0;        // the latest move, for flicks
    float settleFrom_ = 0;       // animation start offset
    float settleTo_ = 0;         // animation end offset
    float settleElapsed_ = -1;   // seconds into the settle; < 0: none
    std::shared_ptr<EventListenerTouchOneByOne> listener_;  // our touch listener
    EventCallback callback_;                                // Turning notifications
};

}  // namespace engine
