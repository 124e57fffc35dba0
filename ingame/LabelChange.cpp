/*
 * Writes an interpolated whole number into a label at each step of a timed action. startWithTarget
 * shows the first number at once, before any update.
 */
#include "ingame/LabelChange.h"

#include <string>

#include "engine/Label.h"

std::shared_ptr<LabelChange> LabelChange::create(int fromNum, int toNum, float duration) {
    return std::make_shared<LabelChange>(fromNum, toNum, duration);
}

LabelChange::LabelChange(int from, int to, float duration) : engine::ActionInterval(duration) {
    initWithDuration(from, to, duration);
}

bool LabelChange::initWithDuration(int from, int to, float duration) {
    setDuration(duration);
    fromNum = from;
    toNum = to;
    return true;
}

void LabelChange::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    if (auto* label = dynamic_cast<engine::Label*>(target)) {
        label->setString(std::to_string(fromNum));
    }
}

void LabelChange::update(float t) {
    auto* label = dynamic_cast<engine::Label*>(getTarget());
    if (!label) return;
    // The cast drops the fraction: counting from 0 to 5, t = 0.5 gives 2.5 and shows 2, and t = 1
    // gives 5.
    const float value = static_cast<float>(fromNum) + static_cast<float>(toNum - fromNum) * t;
    label->setString(std::to_string(static_cast<int>(value)));
}
