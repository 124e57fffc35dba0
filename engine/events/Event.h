#pragma once

namespace engine {

class Node;

// What a listener receives besides its touch: the node it is bound to, and a way to end the
// delivery of this event to the listeners after it.
class Event {
public:
    enum class Type { Touch, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return currentTarget_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;                      // touch or custom
    Node* currentTarget_ = nullptr;  // node of the listener being called
    bool stopped_ = false;           // later listeners are skipped
};

}  // namespace engine
