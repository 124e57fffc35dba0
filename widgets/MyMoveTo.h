#pragma once

#include <memory>

#include "widgets/MyMoveBy.h"

// A MyMoveBy to an absolute position: the delta is fixed when the action starts. It has no
// reverse.
class MyMoveTo : public MyMoveBy {
public:
    static std::shared_ptr<MyMoveTo> create(float duration, engine::Vec2 position);
    static std::shared_ptr<MyMoveTo> create(float duration, engine::Vec3 position);
    MyMoveTo(float duration, engine::Vec3 position)
        : MyMoveBy(duration, {}), endPosition_(position) {}
    ~MyMoveTo() override = default;

    std::shared_ptr<engine::FiniteTimeAction> clone() const override;
    std::shared_ptr<engine::FiniteTimeAction> reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override;

private:
    engine::Vec3 endPosition_;  // the destination in the parent's space
};
