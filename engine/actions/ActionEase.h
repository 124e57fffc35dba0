#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Easing curves: progress in [0, 1] to eased progress, 0 to 0 and 1 to 1.
namespace easing {
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
}  // namespace easing

enum class EaseCurve {
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    PowerIn,     // t^rate
    PowerOut,    // t^(1/rate)
    PowerInOut,  // t^rate at both ends
};

float applyEase(EaseCurve curve, float rate, float t);

// Runs an action with its progress reshaped by a curve.
class ActionEase : public ActionInterval {
public:
    static std::shared_ptr<ActionEase> create(std::shared_ptr<FiniteTimeAction> inner,
                                              EaseCurve curve, float rate = 1.0f);
    ActionEase(std::shared_ptr<FiniteTimeAction> inner, EaseCurve curve, float rate);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    std::shared_ptr<FiniteTimeAction> inner_;  // the eased action
    EaseCurve curve_;                          // the shape
    float rate_;                               // exponent of the power curves
};

// The named wrappers: EaseSineOut::create(ScaleTo::create(0.3f, 1.0f)) and so on.
template <EaseCurve Curve>
struct EaseWith {
    static std::shared_ptr<ActionEase> create(std::shared_ptr<FiniteTimeAction> inner) {
        return ActionEase::create(std::move(inner), Curve);
    }
};
template <EaseCurve Curve>
struct EaseWithRate {
    static std::shared_ptr<ActionEase> create(std::shared_ptr<FiniteTimeAction> inner, float rate) {
        return ActionEase::create(std::move(inner), Curve, rate);
    }
};

using EaseExponentialIn = EaseWith<EaseCurve::ExponentialIn>;
using EaseExponentialOut = EaseWith<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = EaseWith<EaseCurve::ExponentialInOut>;
using EaseSineIn = EaseWith<EaseCurve::SineIn>;
using EaseSineOut = EaseWith<EaseCurve::SineOut>;
using EaseSineInOut = EaseWith<EaseCurve::SineInOut>;
using EaseIn = EaseWithRate<EaseCurve::PowerIn>;
using EaseOut = EaseWithRate<EaseCurve::PowerOut>;
using EaseInOut = EaseWithRate<EaseCurve::PowerInOut>;

}  // namespace engine
