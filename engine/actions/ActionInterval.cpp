/*
 * Turns frame deltas into progress for update, either spread over a duration or delivered once as
 * 1.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= getDuration();
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    const double duration = getDuration();
    float t = 1.0f;
    // Uses the same test as isDone, so the step that finishes the action sends exactly 1. A zero
    // duration fails it too, which avoids dividing by zero.
    if (elapsed_ + kTimeEpsilon < duration) {
        t = static_cast<float>(std::clamp(elapsed_ / duration, 0.0, 1.0));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
