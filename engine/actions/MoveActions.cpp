/*
 * Moves the node by setting its position from a start, a delta and the progress. The absolute move
 * reuses the relative one and only works out its delta at start.
 */
#include "engine/actions/MoveActions.h"

#include "engine/actions/ActionPool.h"

namespace engine {

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return makeAction<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
}

void MoveBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    const Vec2 current = target_->getPosition();
    // If this action left x at 10 and something else has since made it 13, the start shifts by 3,
    // so setting the position below keeps that change.
    startPosition_ += current - previousPosition_;
    const Vec2 next = startPosition_ + delta_ * t;
    target_->setPosition(next);
    previousPosition_ = next;
}

std::shared_ptr<FiniteTimeAction> MoveBy::clone() const {
    return create(getDuration(), delta_);
}

std::shared_ptr<FiniteTimeAction> MoveBy::reverse() const {
    return create(getDuration(), -delta_);
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return makeAction<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured anew at every start, so a repeat that finds the target already there gets a zero
    // delta.
    delta_ = endPosition_ - target->getPosition();
}

std::shared_ptr<FiniteTimeAction> MoveTo::clone() const {
    return create(getDuration(), endPosition_);
}

}  // namespace engine
