#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Node;

// Something that receives events from the dispatcher. Held by std::shared_ptr; registered
// either bound to a node (scene-graph priority: the front-most node first, skipped while the
// node is hidden, paused or not in the running scene, removed with the node) or at a fixed
// priority (lower first; negative before the scene graph, positive after).
class EventListener {
public:
    enum class Type { TouchOneByOne, Custom };

    explicit EventListener(Type type) : type_(type) {}
    virtual ~EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    Type getType() const { return type_; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

private:
    friend class EventDispatcher;

    Type type_;                      // which events it takes
    bool enabled_ = true;            // receives events
    bool registered_ = false;        // held by the dispatcher
    Node* node_ = nullptr;           // bound node (scene-graph priority), or null
    std::weak_ptr<Node> nodeGuard_;  // locked while the listener is called
    int fixedPriority_ = 0;          // fixed priority; 0 for scene-graph listeners
    std::uint64_t order_ = 0;        // registration order, the tie-break
};

}  // namespace engine
