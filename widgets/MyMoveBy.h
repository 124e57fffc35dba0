#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/actions/ActionInterval.h"

// A move by a delta that stacks with other movements of the same node, and raises the custom
// event "GameStartLayer" on every step that leaves the node at or above the window height + 320:
// the start scene changes scenes the moment its content has flown off the top.
class MyMoveBy : public engine::ActionInterval {
public:
    static std::shared_ptr<MyMoveBy> create(float duration, engine::Vec2 delta);
    static std::shared_ptr<MyMoveBy> create(float duration, engine::Vec3 delta);
    MyMoveBy(float duration, engine::Vec3 delta)
        : ActionInterval(duration), positionDelta_(delta) {}
    ~MyMoveBy() override = default;

    std::shared_ptr<engine::FiniteTimeAction> clone() const override;
    // A move by the negated delta, same duration.
    std::shared_ptr<engine::FiniteTimeAction> reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    engine::Vec3 getPositionDelta() const { return positionDelta_; }

protected:
    engine::Vec3 positionDelta_;     // the total displacement
    engine::Vec3 startPosition_;     // where the move started, shifted by other movements
    engine::Vec3 previousPosition_;  // where this action last put the target
};
