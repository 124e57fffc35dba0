#pragma once

#include <memory>

#include "engine/Node.h"

namespace engine {

// Time comparisons on the frame clock allow this much slack, so that 18 steps of 1/60 s
// finish a 0.3 s action despite rounding in the sum.
constexpr double kTimeEpsilon = 1e-6;

// Something that changes a node over time. Actions are held by std::shared_ptr; the action
// manager keeps a running action (and, while it steps, its target) alive.
class Action {
public:
    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Binds the action to its target and captures the target's starting state.
    virtual void startWithTarget(Node* target);
    // Detaches from the target; called when the action finishes or is removed.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] to the target.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;          // node being changed; null when stopped
    Node* originalTarget_ = nullptr;  // node the action was started on
    int tag_ = kInvalidTag;           // caller's marker for stopActionByTag and friends
};

// An action with a known duration: the building block of sequences, spawns and repeats.
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0.0f ? 0.0f : duration) {}

    float getDuration() const { return duration_; }
    // A fresh, unstarted copy, so one description can run on several nodes.
    virtual std::shared_ptr<FiniteTimeAction> clone() const = 0;
    // The action that undoes this one; null when there is none.
    virtual std::shared_ptr<FiniteTimeAction> reverse() const { return nullptr; }

protected:
    void setDuration(float duration) { duration_ = duration < 0.0f ? 0.0f : duration; }

private:
    float duration_;  // seconds
};

}  // namespace engine
