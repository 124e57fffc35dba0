#pragma once

#include <functional>
#include <memory>

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

// Single-touch listener: the listener whose onTouchBegan returns true claims the touch and alone
// receives its moves and end. A swallowing claimer hides the touch from listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;      // true claims the touch
    std::function<void(Touch*, Event*)> onTouchMoved;      // claimed touch moved
    std::function<void(Touch*, Event*)> onTouchEnded;      // claimed touch lifted
    std::function<void(Touch*, Event*)> onTouchCancelled;  // claimed touch taken away

private:
    bool swallow_ = false;  // a claimed touch goes no further
};

}  // namespace engine
