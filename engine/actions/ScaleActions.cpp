/*
 * Moves a node's X and Y scale linearly from the values read at the start to the end values, so
 * startWithTarget must run before update. The relative action inherits update and works out new
 * end values at each start. Running it again therefore multiplies the scale the node has by then.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/actions/ActionPool.h"

namespace engine {

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeAction<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAction<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // The end values are set exactly so that later reads compare equal to them.
    if (t >= 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

std::shared_ptr<FiniteTimeAction> ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return makeAction<ScaleBy>(duration, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAction<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale the base call has just read: 2 with factor 1.5 ends at 3.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

std::shared_ptr<FiniteTimeAction> ScaleBy::clone() const {
    // Built from the factors, since endX_ and endY_ depend on the scale at the last start.
    return create(getDuration(), factorX_, factorY_);
}

std::shared_ptr<FiniteTimeAction> ScaleBy::reverse() const {
    // The inverse undoes the factor, 4 becoming 0.25; 0 has none and stays 0 instead of dividing
    // by zero.
    const float rx = factorX_ != 0.0f ? 1.0f / factorX_ : 0.0f;
    const float ry = factorY_ != 0.0f ? 1.0f / factorY_ : 0.0f;
    return create(getDuration(), rx, ry);
}

}  // namespace engine
