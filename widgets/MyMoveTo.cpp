/*
 * Turns a destination into a delta at start and leaves the stepping to MyMoveBy.
 */
#include "widgets/MyMoveTo.h"

#include "engine/Node.h"

std::shared_ptr<MyMoveTo> MyMoveTo::create(float duration, engine::Vec2 position) {
    return create(duration, engine::Vec3(position, 0.0f));
}

std::shared_ptr<MyMoveTo> MyMoveTo::create(float duration, engine::Vec3 position) {
    return std::make_shared<MyMoveTo>(duration, position);
}

std::shared_ptr<engine::FiniteTimeAction> MyMoveTo::clone() const {
    return create(getDuration(), endPosition_);
}

void MyMoveTo::startWithTarget(engine::Node* target) {
    MyMoveBy::startWithTarget(target);
    // Each start measures afresh: from x = 2 to x = 10 the delta is 8, and a restart from 4 gives
    // 6.
    positionDelta_ = endPosition_ - target->getPosition3D();
}
