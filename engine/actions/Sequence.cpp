#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {

Sequence::Actions withoutNulls(Sequence::Actions actions, const char* what) {
    const auto nulls = std::count(actions.begin(), actions.end(), nullptr);
    if (nulls > 0) {
        logWarning(std::string(what) + ": dropped a null action");
        std::erase(actions, nullptr);
    }
    return actions;
}

float sumOfDurations(const Sequence::Actions& actions) {
    double total = 0.0;
    for (const auto& a : actions) {
        total += a->getDuration();
    }
    return static_cast<float>(total);
}

float longestDuration(const Spawn::Actions& actions) {
    float longest = 0.0f;
    for (const auto& a : actions) {
        longest = std::max(longest, a->getDuration());
    }
    return longest;
}

Sequence::Actions cloned(const Sequence::Actions& actions) {
    Sequence::Actions copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) {
        copies.push_back(a->clone());
    }
    return copies;
}

}  // namespace

std::shared_ptr<Sequence> Sequence::create(Actions actions) {
    return std::make_shared<Sequence>(withoutNulls(std::move(actions), "Sequence"));
}

Sequence::Sequence(Actions actions)
    : ActionInterval(sumOfDurations(actions)), actions_(std::move(actions)) {
    double end = 0.0;
    for (const auto& a : actions_) {
        end += a->getDuration();
        ends_.push_back(end);
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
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
    return create(cloned(actions_));
}

std::shared_ptr<FiniteTimeAction> Sequence::reverse() const {
    Actions reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto r = (*it)->reverse();
        if (r == nullptr) {
            return nullptr;
        }
        reversed.push_back(std::move(r));
    }
    return create(std::move(reversed));
}

std::shared_ptr<Spawn> Spawn::create(Actions actions) {
    return std::make_shared<Spawn>(withoutNulls(std::move(actions), "Spawn"));
}

Spawn::Spawn(Actions actions)
    : ActionInterval(longestDuration(actions)), actions_(std::move(actions)) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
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
        if (t < 1.0f && now + kTimeEpsilon < d) {
            child->update(static_cast<float>(std::clamp(now / d, 0.0, 1.0)));
            continue;
        }
        child->update(1.0f);
        if (target_ == nullptr) {
            return;
        }
        finished_[i] = true;
        child->stop();
    }
}

std::shared_ptr<FiniteTimeAction> Spawn::clone() const {
    return create(cloned(actions_));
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
