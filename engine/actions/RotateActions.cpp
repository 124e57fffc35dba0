/*
 * Turns the node from the rotation read at start. One form goes the short way to an angle, the
 * other by a full signed amount, so 720 makes two turns. Both set rotation from the fixed start,
 * overwriting changes made by others meanwhile.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/actions/ActionPool.h"

namespace engine {

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeAction<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The remainder lies within -180 to 180: from 350 to 10 the difference -340 becomes 20.
    diff_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // Ends on the requested angle itself, 10 in that case rather than 370.
    target_->setRotation(t >= 1.0f ? end_ : start_ + diff_ * t);
}

std::shared_ptr<FiniteTimeAction> RotateTo::clone() const {
    return create(getDuration(), end_);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return makeAction<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_ != nullptr) {
        target_->setRotation(start_ + delta_ * t);
    }
}

std::shared_ptr<FiniteTimeAction> RotateBy::clone() const {
    return create(getDuration(), delta_);
}

std::shared_ptr<FiniteTimeAction> RotateBy::reverse() const {
    return create(getDuration(), -delta_);
}

}  // namespace engine
