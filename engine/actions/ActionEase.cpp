/*
 * Reshapes the progress of a wrapped action: the wrapper keeps the time, passes it through a
 * curve, and hands the result to the inner action's update. The inner action is started and
 * stopped along with the wrapper but is not stepped here, so its own clock plays no part. Clones
 * and reversals go through the same null-checked factory.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/actions/ActionPool.h"

namespace engine {
namespace easing {

float exponentialIn(float t) {
    // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}

float exponentialOut(float t) {
    // Pinned for the same reason at the other end, where the formula stops at about 0.999.
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float exponentialInOut(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    if (t < 0.5f) {
        // Each half runs its curve at double speed and half height: t = 0.25 gives 0.5 * 2^-5 =
        // 0.015625, and t = 0.75 gives 0.984375.
        return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
    }
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
}

float sineIn(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi * 0.5f);
}

float sineOut(float t) {
    return t >= 1.0f ? 1.0f : std::sin(t * kPi * 0.5f);
}

float sineInOut(float t) {
    return t >= 1.0f ? 1.0f : -0.5f * (std::cos(kPi * t) - 1.0f);
}

float powerIn(float t, float rate) {
    return std::pow(t, rate);
}

float powerOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

float powerInOut(float t, float rate) {
    // With rate 2, t = 0.25 gives u = 0.5 and 0.125, while t = 0.75 gives u = 1.5 and 0.875.
    const float u = t * 2.0f;
    if (u < 1.0f) {
        return 0.5f * std::pow(u, rate);
    }
    return 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

}  // namespace easing

float applyEase(EaseCurve curve, float rate, float t) {
    switch (curve) {
        case EaseCurve::ExponentialIn:
            return easing::exponentialIn(t);
        case EaseCurve::ExponentialOut:
            return easing::exponentialOut(t);
        case EaseCurve::ExponentialInOut:
            return easing::exponentialInOut(t);
        case EaseCurve::SineIn:
            return easing::sineIn(t);
        case EaseCurve::SineOut:
            return easing::sineOut(t);
        case EaseCurve::SineInOut:
            return easing::sineInOut(t);
        case EaseCurve::PowerIn:
            return easing::powerIn(t, rate);
        case EaseCurve::PowerOut:
            return easing::powerOut(t, rate);
        case EaseCurve::PowerInOut:
            return easing::powerInOut(t, rate);
    }
    // A value outside the enumerators leaves the progress linear.
    return t;
}

std::shared_ptr<ActionEase> ActionEase::create(std::shared_ptr<FiniteTimeAction> inner,
                                               EaseCurve curve, float rate) {
    // Checked here because the constructor dereferences inner.
    if (inner == nullptr) {
        logWarning("ActionEase: null action");
        return nullptr;
    }
    return makeAction<ActionEase>(std::move(inner), curve, rate);
}

// The base is initialised first, so the duration is read before inner is moved from.
ActionEase::ActionEase(std::shared_ptr<FiniteTimeAction> inner, EaseCurve curve, float rate)
    : ActionInterval(inner->getDuration()), inner_(std::move(inner)), curve_(curve), rate_(rate) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The base call clears target_, so it comes last, and a repeated stop does not reach the inner
    // action again.
    if (target_ != nullptr) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (target_ != nullptr) {
        // The end bypasses the curve, so rounding cannot leave the inner action short of 1.
        inner_->update(t >= 1.0f ? 1.0f : applyEase(curve_, rate_, t));
    }
}

std::shared_ptr<FiniteTimeAction> ActionEase::clone() const {
    return create(inner_->clone(), curve_, rate_);
}

std::shared_ptr<FiniteTimeAction> ActionEase::reverse() const {
    auto r = inner_->reverse();
    // Returning here keeps an irreversible inner action from logging create's warning.
    if (r == nullptr) {
        return nullptr;
    }
    // Played backwards an ease-in becomes an ease-out and the other way round.
    EaseCurve mirrored = curve_;
    switch (curve_) {
        case EaseCurve::ExponentialIn:
            mirrored = EaseCurve::ExponentialOut;
            break;
        case EaseCurve::ExponentialOut:
            mirrored = EaseCurve::ExponentialIn;
            break;
        case EaseCurve::SineIn:
            mirrored = EaseCurve::SineOut;
            break;
        case EaseCurve::SineOut:
            mirrored = EaseCurve::SineIn;
            break;
        case EaseCurve::PowerIn:
            mirrored = EaseCurve::PowerOut;
            break;
        case EaseCurve::PowerOut:
            mirrored = EaseCurve::PowerIn;
            break;
        // The in-out curves are symmetric about the midpoint, so they serve both directions.
        default:
            break;
    }
    return create(std::move(r), mirrored, rate_);
}

}  // namespace engine
