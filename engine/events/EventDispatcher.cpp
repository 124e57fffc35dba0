#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine {
namespace {

// Kept as plain ints because the header only forward-declares EventListener and so cannot name its
// nested Type in a signature.
constexpr int kTouchType = static_cast<int>(EventListener::Type::TouchOneByOne);
constexpr int kCustomType = static_cast<int>(EventListener::Type::Custom);

using ClaimerList = std::vector<std::shared_ptr<EventListenerTouchOneByOne>>;

// The claimers' list of one delivery, taken from the lists kept for each depth of nesting (a
// handler may put another finger down or move one) and emptied when the delivery ends, so each
// list keeps its capacity and a finger's every move allocates nothing.
class ClaimerScope {
public:
    ClaimerScope(std::deque<ClaimerList>& lists, std::size_t& depth) : depth_(depth) {
        if (lists.size() <= depth) lists.emplace_back();
        list_ = &lists[depth];
        list_->clear();
        ++depth_;
    }
    ~ClaimerScope() {
        list_->clear();
        --depth_;
    }
    ClaimerScope(const ClaimerScope&) = delete;
    ClaimerScope& operator=(const ClaimerScope&) = delete;

    ClaimerList& list() { return *list_; }

private:
    ClaimerList* list_ = nullptr;
    std::size_t& depth_;
};

}  // namespace

// Fingers whose Touch is made with the dispatcher: a phone numbers its fingers from 0 and hands
// the numbers of lifted fingers to the next ones, so the first touch of these needs no memory.
constexpr int kPreparedFingers = 10;
// Nesting depths of deliveries (a handler delivering another event) prepared from the start.
constexpr std::size_t kPreparedDepths = 2;

EventDispatcher::EventDispatcher() {
    touchObjects_.reserve(2 * kPreparedFingers);
    for (int id = 0; id < kPreparedFingers; ++id) {
        touchObjects_.emplace(id, std::make_unique<Touch>(id, Vec2{}));
    }
    // Entries for two fingers at once, so that the first touches find theirs.
    touches_.reserve(kPreparedFingers);
    touches_.resize(2);
    makeRoom();
}

EventDispatcher::~EventDispatcher() {
    // Listeners may be held elsewhere and outlive the dispatcher; this leaves them marked
    // unregistered, so they can be added again.
    removeAllEventListeners();
}

namespace {
// Room for `count` items, grown by doubling so that registering listener after listener
// reallocates rarely.
template <class List>
void roomFor(List& list, std::size_t count) {
    if (list.capacity() < count) list.reserve(2 * count);
}
}  // namespace

void EventDispatcher::makeRoom() {
    const std::size_t count = listenerCount_;
    while (deliveryLists_.size() < kPreparedDepths) deliveryLists_.emplace_back();
    while (claimerLists_.size() < kPreparedDepths) claimerLists_.emplace_back();
    roomFor(orderBefore_, count);
    roomFor(orderAfter_, count);
    roomFor(orderGraph_, count);
    // The lists of deliveries under way are being walked (a handler registering a listener
    // brings us here): they are left as they are.
    for (std::size_t depth = deliveryDepth_; depth < deliveryLists_.size(); ++depth) {
        roomFor(deliveryLists_[depth], count);
    }
    for (std::size_t depth = claimerDepth_; depth < claimerLists_.size(); ++depth) {
        roomFor(claimerLists_[depth], count);
    }
    for (TouchEntry& entry : touches_) roomFor(entry.active.claimers, count);
    // A scene under a transition draws the two scenes it joins.
    roomFor(orderRoots_, 2);
}

void EventDispatcher::add(std::shared_ptr<EventListener> listener) {
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    ++listenerCount_;
    makeRoom();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(
    std::shared_ptr<EventListener> listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        logWarning("EventDispatcher: scene-graph listener without listener or node ignored");
        return;
    }
    assert(!listener->registered_ && "a listener is registered once");
    listener->node_ = node;
    // The raw pointer serves as table key and the weak one tells at delivery whether the node
    // still lives. The node must already be owned by a shared_ptr: when called from its
    // constructor the guard stays empty and the listener is never called.
    listener->nodeGuard_ = node->weak_from_this();
    listener->fixedPriority_ = 0;
    add(listener);
    byNode_[node].push_back(std::move(listener));
}

void EventDispatcher::addEventListenerWithFixedPriority(std::shared_ptr<EventListener> listener,
                                                        int priority) {
    if (listener == nullptr) {
        logWarning("EventDispatcher: null listener ignored");
        return;
    }
    assert(priority != 0 && "fixed priority 0 belongs to the scene graph");
    assert(!listener->registered_ && "a listener is registered once");
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
    fixed_.push_back(std::move(listener));
}

EventListenerCustom* EventDispatcher::addCustomEventListener(std::string_view name,
                                                             std::function<void(EventCustom*)> fn) {
    auto listener = EventListenerCustom::create(name, std::move(fn));
    EventListenerCustom* raw = listener.get();
    // The table owns the listener, so the returned pointer is good only until it is removed.
    // Priority 1 places it after the scene-graph listeners.
    addEventListenerWithFixedPriority(std::move(listener), 1);
    return raw;
}

void EventDispatcher::unregister(EventListener& listener) {
    listener.registered_ = false;
    --listenerCount_;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->registered_) {
        return;
    }
    // Held until the tables are consistent: destroying the listener may destroy its captures.
    std::shared_ptr<EventListener> doomed;
    unregister(*listener);
    if (listener->node_ != nullptr) {
        const auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            auto& list = it->second;
            const auto pos = std::find_if(list.begin(), list.end(), [listener](const auto& l) {
                return l.get() == listener;
            });
            if (pos != list.end()) {
                doomed = std::move(*pos);
                list.erase(pos);
            }
            if (list.empty()) {
                // Dropping empty lists leaves no key for a node without listeners and lets
                // ordered() skip the tree walk when byNode_ is empty.
                byNode_.erase(it);
            }
        }
    } else {
        const auto pos = std::find_if(fixed_.begin(), fixed_.end(),
                                      [listener](const auto& l) { return l.get() == listener; });
        if (pos != fixed_.end()) {
            doomed = std::move(*pos);
            fixed_.erase(pos);
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    const auto it = byNode_.find(node);
    if (it == byNode_.end()) {
        return;
    }
    // The list is taken out and its entry erased first, so captures destroyed at the end of this
    // function find the table already up to date.
    std::vector<std::shared_ptr<EventListener>> doomed = std::move(it->second);
    byNode_.erase(it);
    for (const auto& l : doomed) {
        unregister(*l);
    }
}

void EventDispatcher::removeCustomEventListeners(std::string_view name) {
    // Matches are gathered first because removeEventListener erases from the very containers being
    // walked here.
    std::vector<EventListener*> matching;
    const auto collect = [&](const std::shared_ptr<EventListener>& l) {
        if (l->getType() == EventListener::Type::Custom &&
            static_cast<const EventListenerCustom&>(*l).getEventName() == name) {
            matching.push_back(l.get());
        }
    };
    std::for_each(fixed_.begin(), fixed_.end(), collect);
    for (const auto& [node, list] : byNode_) {
        std::for_each(list.begin(), list.end(), collect);
    }
    for (EventListener* l : matching) {
        removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<std::shared_ptr<EventListener>> doomed = std::move(fixed_);
    fixed_.clear();
    for (auto& [node, list] : byNode_) {
        for (auto& l : list) {
            doomed.push_back(std::move(l));
        }
    }
    byNode_.clear();
    // The fingers are forgotten; their entries stay, with their lists' capacity.
    for (TouchEntry& entry : touches_) {
        entry.down = false;
        entry.active.touch = nullptr;
        entry.active.claimers.clear();
    }
    for (const auto& l : doomed) {
        unregister(*l);
    }
}

bool EventDispatcher::accepts(const EventListener& listener, int type,
                              std::string_view name) const {
    if (static_cast<int>(listener.getType()) != type || !listener.registered_ ||
        !listener.enabled_) {
        return false;
    }
    // The type was compared above, so the cast to a custom listener holds here.
    if (type == kCustomType) {
        return static_cast<const EventListenerCustom&>(listener).getEventName() == name;
    }
    return true;
}

// Appends listeners from back to front; an invisible node cuts off its whole subtree. Take a node
// with listeners A then B, a child at z -1 with C and a child at z 0 with D: the result is C, B,
// A, D, which ordered() reverses to D, A, B, C.
void EventDispatcher::collectSceneGraph(Node& node, int type, std::string_view name,
                                        std::vector<std::shared_ptr<EventListener>>& out) {
    if (!node.isVisible()) {
        return;
    }
    // The drawing order of visit: negative z children, the node, then the rest.
    node.sortAllChildren();
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectSceneGraph(*children[i], type, name, out);
    }
    const auto it = byNode_.find(&node);
    if (it != byNode_.end()) {
        // Reversed with the rest below, so the earliest listener of a node must come last.
        for (auto l = it->second.rbegin(); l != it->second.rend(); ++l) {
            if (accepts(**l, type, name)) {
                out.push_back(*l);
            }
        }
    }
    for (; i < children.size(); ++i) {
        collectSceneGraph(*children[i], type, name, out);
    }
}

void EventDispatcher::ordered(int type, std::string_view name,
                              std::vector<std::shared_ptr<EventListener>>& out) {
    // The working lists are members that keep their capacity: no handler runs in here, so one
    // set serves every delivery, nested ones included.
    out.clear();
    orderBefore_.clear();
    orderAfter_.clear();
    orderGraph_.clear();
    for (const auto& l : fixed_) {
        if (accepts(*l, type, name)) {
            (l->fixedPriority_ < 0 ? orderBefore_ : orderAfter_).push_back(l);
        }
    }
    const auto byPriority = [](const auto& a, const auto& b) {
        if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->order_ < b->order_;
    };
    std::sort(orderBefore_.begin(), orderBefore_.end(), byPriority);
    std::sort(orderAfter_.begin(), orderAfter_.end(), byPriority);

    if (!byNode_.empty()) {
        if (Scene* scene = Director::getInstance().getRunningScene()) {
            orderRoots_.clear();
            scene->appendDrawnScenes(orderRoots_);
            for (Node* root : orderRoots_) {
                collectSceneGraph(*root, type, name, orderGraph_);
            }
        }
        std::reverse(orderGraph_.begin(), orderGraph_.end());  // front-most first
    }
    out.insert(out.end(), orderBefore_.begin(), orderBefore_.end());
    out.insert(out.end(), orderGraph_.begin(), orderGraph_.end());
    out.insert(out.end(), orderAfter_.begin(), orderAfter_.end());
    orderBefore_.clear();
    orderAfter_.clear();
    orderGraph_.clear();
}

EventDispatcher::DeliveryList::DeliveryList(EventDispatcher& owner) : owner_(owner) {
    if (owner.deliveryLists_.size() <= owner.deliveryDepth_) owner.deliveryLists_.emplace_back();
    items = &owner.deliveryLists_[owner.deliveryDepth_++];
}

EventDispatcher::DeliveryList::~DeliveryList() {
    items->clear();
    --owner_.deliveryDepth_;
}

void EventDispatcher::dispatchCustomEvent(std::string_view name, void* userData) {
    if (!enabled_) {
        return;
    }
    EventCustom event(name, userData);
    const DeliveryList listeners(*this);
    ordered(kCustomType, name, *listeners.items);
    for (const auto& listener : *listeners.items) {
        if (!listener->registered_ || !listener->enabled_) {
            continue;  // removed by an earlier listener of this event
        }
        std::shared_ptr<Node> keepAlive;
        if (listener->node_ != nullptr) {
            keepAlive = listener->nodeGuard_.lock();
            if (keepAlive == nullptr || keepAlive->isPaused()) {
                continue;
            }
        }
        auto& custom = static_cast<EventListenerCustom&>(*listener);
        if (custom.onEvent) {
            event.setCurrentTarget(listener->node_);
            const auto fn = custom.onEvent;
            fn(&event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

bool EventDispatcher::touchesBlocked() const {
    if (!enabled_) {
        return true;
    }
    const Scene* scene = Director::getInstance().getRunningScene();
    // Without a running scene touches pass, and fixed-priority listeners can still receive them.
    return scene != nullptr && scene->isTransition();
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (touchesBlocked()) {
        return;
    }
    if (findTouch(id) != nullptr) {
        // A second "down" without an "up": end the old one for its claimers first.
        continueTouch(id, location, Phase::Cancelled);
    }
    std::unique_ptr<Touch>& slot = touchObjects_[id];
    if (slot == nullptr) {
        slot = std::make_unique<Touch>(id, location);
    } else {
        slot->restart(location);
    }
    Touch* touch = slot.get();
    // The claimers are gathered in a list of this nesting depth and kept in the finger's
    // entry, each keeping its capacity.
    ClaimerScope scope(claimerLists_, claimerDepth_);
    ClaimerList& claimers = scope.list();
    const DeliveryList listeners(*this);
    ordered(kTouchType, {}, *listeners.items);
    for (const auto& listener : *listeners.items) {
        if (!listener->registered_ || !listener->enabled_) {
            continue;
        }
        std::shared_ptr<Node> keepAlive;
        if (listener->node_ != nullptr) {
            keepAlive = listener->nodeGuard_.lock();
            if (keepAlive == nullptr || keepAlive->isPaused()) {
                continue;
            }
        }
        auto typed = std::static_pointer_cast<EventListenerTouchOneByOne>(listener);
        if (!typed->onTouchBegan) {
            continue;
        }
        Event event(Event::Type::Touch);
        event.setCurrentTarget(listener->node_);
        const auto fn = typed->onTouchBegan;
        if (fn(touch, &event)) {
            claimers.push_back(typed);
            if (typed->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
    if (claimers.empty()) return;
    TouchEntry* entry = nullptr;
    for (TouchEntry& e : touches_) {
        if (!e.down && (entry == nullptr || e.id == id)) entry = &e;
    }
    if (entry == nullptr) {
        entry = &touches_.emplace_back();
        roomFor(entry->active.claimers, listenerCount_);
    }
    entry->id = id;
    entry->down = true;
    entry->active.touch = touch;
    entry->active.claimers.assign(claimers.begin(), claimers.end());
}

EventDispatcher::TouchEntry* EventDispatcher::findTouch(int id) {
    for (TouchEntry& e : touches_) {
        if (e.down && e.id == id) return &e;
    }
    return nullptr;
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    continueTouch(id, location, Phase::Moved);
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    continueTouch(id, location, Phase::Ended);
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    continueTouch(id, location, Phase::Cancelled);
}

void EventDispatcher::continueTouch(int id, Vec2 location, Phase phase) {
    TouchEntry* const entry = findTouch(id);
    if (entry == nullptr) {
        return;
    }
    // A copy: the handlers may start new touches or clear the table.
    ClaimerScope scope(claimerLists_, claimerDepth_);
    ClaimerList& claimers = scope.list();
    claimers.assign(entry->active.claimers.begin(), entry->active.claimers.end());
    Touch* const touch = entry->active.touch;
    if (phase != Phase::Moved) {
        // The entry stays for the next finger, with the capacity of its list.
        entry->down = false;
        entry->active.claimers.clear();
    }
    if (touchesBlocked()) {
        return;
    }
    touch->moveTo(location);
    for (const auto& listener : claimers) {
        if (!listener->registered_ || !listener->enabled_) {
            continue;
        }
        std::shared_ptr<Node> keepAlive;
        if (listener->node_ != nullptr) {
            keepAlive = listener->nodeGuard_.lock();
            if (keepAlive == nullptr || keepAlive->isPaused()) {
                continue;
            }
        }
        const auto& fn = phase == Phase::Moved   ? listener->onTouchMoved
                         : phase == Phase::Ended ? listener->onTouchEnded
                                                 : listener->onTouchCancelled;
        Event event(Event::Type::Touch);
        event.setCurrentTarget(listener->node_);
        if (fn) {
            const auto call = fn;
            call(touch, &event);
        }
        if (listener->isSwallowTouches() || event.isStopped()) {
            break;
        }
    }
}

}  // namespace engine
