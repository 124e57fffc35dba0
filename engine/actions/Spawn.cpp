/*
 * Plays child actions side by side, deriving each child's progress from the same elapsed seconds.
 * Starting the spawn starts every child; update then ends each one at its own duration, while
 * longer ones go on. The finished_ flags, matched to the children by index, keep a completed child
 * from being updated or stopped again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionList.h"
#include "engine/actions/ActionPool.h"

namespace engine {
namespace {

float longestDuration(const Spawn::Actions& actions) {
    float longest = 0.0f;
    for (const auto& a : actions) {
        longest = std::max(longest, a->getDuration());
    }
    return longest;
}

}  // namespace

std::shared_ptr<Spawn> Spawn::create(Actions actions) {
    return makeAction<Spawn>(withoutNullActions(std::move(actions), "Spawn"));
}

// The base is initialised before actions_, so the durations are read before the list is moved
// away.
Spawn::Spawn(Actions actions)
    : ActionInterval(longestDuration(actions)), actions_(std::move(actions)) {
    // Made now, with the action: starting it, in the frame it starts, allocates nothing.
    finished_.assign(actions_.size(), false);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Children that reached their end were already stopped by update.
        if (i < finished_.size() && !finished_[i]) {
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t * double(getDuration());
    for (std::size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* child = actions_[i].get();
        const double d = child->getDuration();
        // With children of 1 s and 4 s, t 0.5 is second 2: the first completes, the second gets 2
        // / 4. An instant child fails this test, so the division never sees a zero duration.
        if (t < 1.0f && now + kTimeEpsilon < d) {
            child->update(static_cast<float>(std::clamp(now / d, 0.0, 1.0)));
            continue;
        }
        child->update(1.0f);
        // The child's last update may have stopped the whole spawn, and with it this child, whose
        // flag was still unset.
        if (target_ == nullptr) {
            return;
        }
        // Set before the call below, so that a stop of the spawn from within it skips this child.
        finished_[i] = true;
        child->stop();
    }
}

std::shared_ptr<FiniteTimeAction> Spawn::clone() const {
    return create(cloneActions(actions_));
}

std::shared_ptr<FiniteTimeAction> Spawn::reverse() const {
    Actions reversed;
    for (const auto& a : actions_) {
        auto r = a->reverse();
        if (r == nullptr) {
            return nullptr;
        }
        reversed.push_back(std::move(r));
    }
    return create(std::move(reversed));
}

}  // namespace engine
