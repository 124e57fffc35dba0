/*
 * Plays child actions back to back by turning the overall progress into seconds and those into the
 * current child's own progress. The constructor tabulates end times, startWithTarget rewinds, and
 * update starts, advances and stops children in order, several in one call if time has passed
 * them. finished_ and currentStarted_ tell stop which child, if any, is under way.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/ActionPool.h"

namespace engine {
namespace {

float sumOfDurations(const ActionList& actions) {
    double total = 0.0;
    for (const auto& a : actions) {
        total += a->getDuration();
    }
    return static_cast<float>(total);
}

}  // namespace

std::shared_ptr<Sequence> Sequence::create(Actions actions) {
    return makeAction<Sequence>(withoutNullActions(std::move(actions), "Sequence"));
}

Sequence::Sequence(Actions actions)
    : ActionInterval(sumOfDurations(actions)), actions_(std::move(actions)) {
    // Durations 1, 0 and 2 give the ends 1, 1 and 3.
    double end = 0.0;
    for (const auto& a : actions_) {
        end += a->getDuration();
        ends_.push_back(end);
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here: update does it when the child's turn comes, so it sees the target
    // as its predecessor left it.
    finished_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier children were stopped by update and later ones never started.
    if (currentStarted_ && finished_ < actions_.size()) {
        actions_[finished_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = t >= 1.0f ? ends_.empty() ? 0.0 : ends_.back() : t * double(getDuration());
    while (finished_ < actions_.size() && target_ != nullptr) {
        // The children live as long as the sequence, which its runner holds while it steps.
        FiniteTimeAction* child = actions_[finished_].get();
        if (!currentStarted_) {
            child->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double end = ends_[finished_];
        // With children of 1 s and 3 s, t 0.5 is second 2: the first completes, the second gets (2
        // - 1) / 3. At t 1 all remaining children complete, whatever the rounding of the end
        // times.
        if (t < 1.0f && end > now + kTimeEpsilon) {
            const double start = end - child->getDuration();
            const double local = (now - start) / child->getDuration();
            child->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
            return;
        }
        child->update(1.0f);
        if (target_ == nullptr) {
            return;  // stopped from inside the child; stop() already ended it
        }
        child->stop();
        currentStarted_ = false;
        ++finished_;
    }
}

std::shared_ptr<FiniteTimeAction> Sequence::clone() const {
    return create(cloneActions(actions_));
}

std::shared_ptr<FiniteTimeAction> Sequence::reverse() const {
    Actions reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto r = (*it)->reverse();
        // Passed on, a null would be dropped by create and leave a sequence with a step missing.
        if (r == nullptr) {
            return nullptr;
        }
        reversed.push_back(std::move(r));
    }
    return create(std::move(reversed));
}

}  // namespace engine
