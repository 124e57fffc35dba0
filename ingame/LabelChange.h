#pragma once

#include <memory>

#include "engine/actions/ActionInterval.h"

// Counts a text label from one number to another over its duration ("%i" of the value at each
// step). On a target that is not a label it does nothing. It runs on its own, never inside a
// sequence: copying and reversing give no action.
class LabelChange : public engine::ActionInterval {
public:
    static std::shared_ptr<LabelChange> create(int fromNum, int toNum, float duration);
    LabelChange(int fromNum, int toNum, float duration);
    bool initWithDuration(int from, int to, float duration);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    std::shared_ptr<engine::FiniteTimeAction> clone() const override { return nullptr; }
    std::shared_ptr<engine::FiniteTimeAction> reverse() const override { return nullptr; }

private:
    int fromNum = 0;  // shown at the start
    int toNum = 0;    // shown at the end
};
