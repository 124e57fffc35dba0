#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action spread over its duration. Derived actions override update(t), t in [0, 1], and
// usually startWithTarget (call the base first) and clone/reverse.
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;

    // Seconds consumed since the start (only when stepped directly, not inside a sequence).
    double getElapsed() const { return elapsed_; }

private:
    double elapsed_ = 0.0;  // accumulated in double so long runs stay exact
};

// An action that happens at one moment: its update(1) runs on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() : FiniteTimeAction(0.0f) {}

    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;  // update(1) has run
};

}  // namespace engine
