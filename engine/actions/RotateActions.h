#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise positive) the short way round.
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;

private:
    float end_;           // final rotation
    float start_ = 0.0f;  // rotation at the start
    float diff_ = 0.0f;   // signed turn, within ±180
};

// Turns the target by an angle (degrees, clockwise positive).
class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

private:
    float delta_;         // total turn
    float start_ = 0.0f;  // rotation at the start
};

}  // namespace engine
