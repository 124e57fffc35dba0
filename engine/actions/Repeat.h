#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times; each round starts afresh from the target's state then.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

private:
    std::shared_ptr<FiniteTimeAction> inner_;  // the repeated action
    unsigned times_;                           // rounds in all
    unsigned completed_ = 0;                   // rounds finished
    bool innerStarted_ = false;                // the current round has been started
};

// Runs an action again and again until it is stopped; overshoot carries into the next round.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<FiniteTimeAction> action);
    explicit RepeatForever(std::shared_ptr<FiniteTimeAction> action) : inner_(std::move(action)) {}

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return inner_ == nullptr; }
    void step(float dt) override;
    std::shared_ptr<RepeatForever> clone() const;

private:
    std::shared_ptr<FiniteTimeAction> inner_;  // the repeated action
    double elapsed_ = 0.0;                     // seconds into the current round
};

}  // namespace engine
