#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/events/Touch.h"

namespace engine {

class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Node;

// Delivers touches and custom events to listeners in priority order. Listeners may be added
// and removed while an event is delivered: a removed one receives nothing more, an added one
// takes part from the next event on.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener,
                                                Node* node);
    // priority must not be 0 (that rank is the scene graph's).
    void addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener, int priority);
    // A custom listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(std::string_view name,
                                                std::function<void(EventCustom*)> fn);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeCustomEventListeners(std::string_view name);
    void removeAllEventListeners();

    void dispatchCustomEvent(std::string_view name, void* userData = nullptr);

    // Touch entry points, locations in design units. Touches are dropped while disabled or
    // while a scene transition runs.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct ActiveTouch {
        Touch* touch = nullptr;  // the finger, owned by touchObjects_
        std::vector<std::shared_ptr<EventListenerTouchOneByOne>> claimers;  // in delivery order
    };

    void add(std::shared_ptr<EventListener> listener);
    void unregister(EventListener& listener);
    // Gives every working list room for all the listeners registered, and makes the lists of
    // the first nesting depths, so that a touch allocates nothing on a frame that builds
    // nothing: listeners come with the nodes they belong to, when something is built anyway.
    void makeRoom();
    // A finger's entry: kept once made, so that its list keeps its capacity.
    struct TouchEntry {
        int id = 0;          // the finger
        bool down = false;   // the finger is down and claimed
        ActiveTouch active;  // its claimers while down
    };
    // A list to deliver one event from, one per nesting depth of deliveries (a handler may
    // deliver another event), each keeping its capacity.
    class DeliveryList {
    public:
        explicit DeliveryList(EventDispatcher& owner);
        ~DeliveryList();
        DeliveryList(const DeliveryList&) = delete;
        DeliveryList& operator=(const DeliveryList&) = delete;
        std::vector<std::shared_ptr<EventListener>>* items = nullptr;

    private:
        EventDispatcher& owner_;
    };

    // Listeners of the given kind (and custom name) in delivery order, into `out`.
    void ordered(int type, std::string_view name, std::vector<std::shared_ptr<EventListener>>& out);
    // The entry of a finger that is down, or null.
    TouchEntry* findTouch(int id);
    void collectSceneGraph(Node& node, int type, std::string_view name,
                           std::vector<std::shared_ptr<EventListener>>& out);
    bool accepts(const EventListener& listener, int type, std::string_view name) const;
    bool touchesBlocked() const;
    void continueTouch(int id, Vec2 location, Phase phase);

    std::vector<std::shared_ptr<EventListener>> fixed_;  // fixed-priority listeners
    // Scene-graph listeners by their node, in registration order.
    std::unordered_map<const Node*, std::vector<std::shared_ptr<EventListener>>> byNode_;
    std::vector<TouchEntry> touches_;  // fingers seen; those down are marked
    // ordered()'s working lists, and the lists deliveries go through (see DeliveryList).
    std::vector<std::shared_ptr<EventListener>> orderBefore_, orderAfter_, orderGraph_;
    std::vector<Node*> orderRoots_;
    std::deque<std::vector<std::shared_ptr<EventListener>>> deliveryLists_;
    std::size_t deliveryDepth_ = 0;
    std::unordered_map<int, std::unique_ptr<Touch>> touchObjects_;  // one per id, kept for good
    // Scratch copies of a finger's claimers, one per nesting depth of continueTouch (a deque:
    // a deeper one added never moves the outer ones).
    std::deque<std::vector<std::shared_ptr<EventListenerTouchOneByOne>>> claimerLists_;
    std::size_t claimerDepth_ = 0;   // continueTouch calls under way
    std::uint64_t nextOrder_ = 1;    // registration counter
    std::size_t listenerCount_ = 0;  // listeners registered now
    bool enabled_ = true;            // delivers anything at all
};

}  // namespace engine
