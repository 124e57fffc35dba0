/*
 * Drives an inner action through rounds, each one started, updated up to 1 and stopped before the
 * next start. The counted form derives the round from overall progress, while the endless form
 * keeps its own clock. Both check the target again after finishing a round, because the inner
 * update may have ended the whole action.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/actions/ActionPool.h"

namespace engine {

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
    if (action == nullptr) {
        logWarning("Repeat: null action");
        return nullptr;
    }
    return makeAction<Repeat>(std::move(action), times);
}

// The base is initialized before inner_, so the duration is read before the pointer is moved from.
Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(static_cast<float>(double(action->getDuration()) * times)),
      inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    // Between rounds the inner action is already stopped, and the flag keeps it from being stopped
    // twice.
    if (innerStarted_) {
        inner_->stop();
        innerStarted_ = false;
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double round = inner_->getDuration();
    const double now = t * double(getDuration());
    // One update may finish several rounds: with three rounds of 2 s, a jump to t 0.75 is 4.5 s,
    // so two rounds complete and the third stands at 0.25.
    while (completed_ < times_ && target_ != nullptr) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        const double start = completed_ * round;
        // At t 1 this branch is skipped, so all remaining rounds finish whatever the rounding;
        // rounds of zero length also go straight to their end.
        if (t < 1.0f && round > 0.0 && start + round > now + kTimeEpsilon) {
            inner_->update(static_cast<float>(std::clamp((now - start) / round, 0.0, 1.0)));
            return;
        }
        inner_->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
    }
}

std::shared_ptr<FiniteTimeAction> Repeat::clone() const {
    return create(inner_->clone(), times_);
}

std::shared_ptr<FiniteTimeAction> Repeat::reverse() const {
    auto r = inner_->reverse();
    // Null when the inner action has no reverse, as with MoveTo.
    return r == nullptr ? nullptr : create(std::move(r), times_);
}

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<FiniteTimeAction> action) {
    if (action == nullptr) {
        logWarning("RepeatForever: null action");
        return nullptr;
    }
    return makeAction<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_ != nullptr) {
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (target_ == nullptr) {
        return;
    }
    const double round = inner_->getDuration();
    elapsed_ += dt;
    if (round <= kTimeEpsilon) {
        // A round that takes no time runs once per step rather than spinning.
        inner_->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        inner_->stop();
        inner_->startWithTarget(target_);
        elapsed_ = 0.0;
        return;
    }
    // After a long stall skip whole rounds instead of replaying each of them.
    constexpr double kMaxRoundsPerStep = 64.0;
    if (elapsed_ > round * kMaxRoundsPerStep) {
        // Keeps one whole round plus the remainder, so the inner action still reaches its end:
        // with 1 s rounds, 100.25 becomes 1.25.
        elapsed_ = round + std::fmod(elapsed_, round);
    }
    while (elapsed_ + kTimeEpsilon >= round) {
        inner_->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        inner_->stop();
        // The tolerance can end a round slightly early, which would leave a negative time here.
        elapsed_ = std::max(0.0, elapsed_ - round);
        inner_->startWithTarget(target_);
    }
    inner_->update(static_cast<float>(elapsed_ / round));
}

std::shared_ptr<RepeatForever> RepeatForever::clone() const {
    return create(inner_->clone());
}

}  // namespace engine
