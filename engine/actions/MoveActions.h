#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Moves the target by a delta over the duration. Moves stack: whatever else moved the node
// since the last step stays in effect, so two moves running at once add up.
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;

protected:
    Vec2 delta_;             // total displacement
    Vec2 startPosition_;     // where the move started, shifted by other moves
    Vec2 previousPosition_;  // where this action last put the target
};

// Moves the target to a position; the delta is fixed when the action starts.
class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), endPosition_(position) {}

    void startWithTarget(Node* target) override;
    std::shared_ptr<FiniteTimeAction> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    Vec2 endPosition_;  // destination in parent space
};

}  // namespace engine
