/*
 * Moves a node by a delta over time while tolerating other actions on the same node, and signals
 * once the node is far enough above the window.
 */
#include "widgets/MyMoveBy.h"

#include "app/C.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace {
// How far above the window the content must be before the start scene moves on.
constexpr float kOffScreenMargin = 320.0f;
}  // namespace

std::shared_ptr<MyMoveBy> MyMoveBy::create(float duration, engine::Vec2 delta) {
    return create(duration, engine::Vec3(delta, 0.0f));
}

std::shared_ptr<MyMoveBy> MyMoveBy::create(float duration, engine::Vec3 delta) {
    return std::make_shared<MyMoveBy>(duration, delta);
}

// Copies duration and delta only, not the progress of a running move.
std::shared_ptr<engine::FiniteTimeAction> MyMoveBy::clone() const {
    return create(getDuration(), positionDelta_);
}

std::shared_ptr<engine::FiniteTimeAction> MyMoveBy::reverse() const {
    return create(getDuration(), -positionDelta_);
}

void MyMoveBy::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition3D();
    previousPosition_ = startPosition_;
}

void MyMoveBy::update(float t) {
    if (target_ == nullptr) return;
    const engine::Vec3 current = target_->getPosition3D();
    // Whatever others moved the node since the last step is added to the start. With delta 100,
    // the step at t = 0.25 gives 25; if another action adds 10, the step at 0.5 gives 10 + 50 =
    // 60.
    startPosition_ += current - previousPosition_;
    const engine::Vec3 next = startPosition_ + positionDelta_ * t;
    target_->setPosition3D(next);
    previousPosition_ = next;
    if (next.y >= C::getSize().height + kOffScreenMargin)
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent("GameStartLayer");
}
