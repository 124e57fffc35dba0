/*
 * Blends opacity from the value read at start to a fixed end. Fading in and out reverse into each
 * other by duration alone, so a reversed fade does not return to the opacity it began from.
 */
#include "engine/actions/FadeActions.h"

#include <cmath>

#include "engine/actions/ActionPool.h"

namespace engine {

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return makeAction<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Rounded because a bare cast would cut the fraction: from 0 to 255 at t 0.5 gives 127.5,
    // stored as 128.
    const float value = static_cast<float>(from_) + (static_cast<float>(to_) - from_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

std::shared_ptr<FiniteTimeAction> FadeTo::clone() const {
    return create(getDuration(), to_);
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) {
    return makeAction<FadeIn>(duration);
}

std::shared_ptr<FiniteTimeAction> FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

std::shared_ptr<FadeOut> FadeOut::create(float duration) {
    return makeAction<FadeOut>(duration);
}

std::shared_ptr<FiniteTimeAction> FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

}  // namespace engine
