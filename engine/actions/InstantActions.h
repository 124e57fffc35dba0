#pragma once

#include <functional>
#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Calls a function; the usual last step of a sequence that hands control back to its owner.
class CallFunc : public ActionInstant {
public:
    using Function = std::function<void()>;

    static std::shared_ptr<CallFunc> create(Function fn);
    explicit CallFunc(Function fn);
    // Shared, never changed: the call holds it alive while it runs (the call may stop this
    // action and so destroy it), and a clone calls the same function, so neither copies what
    // the function captured.
    explicit CallFunc(std::shared_ptr<const Function> fn) : fn_(std::move(fn)) {}

    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override { return clone(); }

private:
    std::shared_ptr<const Function> fn_;  // what to call; null for nothing
};

// Removes the target from its parent.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(cleanup_); }

private:
    bool cleanup_;  // also stop the target's actions, callbacks and listeners
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 position);
    explicit Place(Vec2 position) : position_(position) {}

    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(position_); }

private:
    Vec2 position_;  // where the target goes, parent space
};

// Makes the target visible.
class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override { return create(); }
    std::shared_ptr<FiniteTimeAction> reverse() const override { return Show::create(); }
};

}  // namespace engine
