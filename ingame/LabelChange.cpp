#include "ingame/LabelChange.h"

#include <charconv>
#include <string_view>

#include "engine/Label.h"

namespace {

// "%i" of the value, written into a buffer on the stack: a counting label changes its text
// every frame, and none of those frames may allocate.
void showNumber(engine::Label& label, int value) {
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, value);
    label.setString(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

}  // namespace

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
        showNumber(*label, fromNum);
    }
}

void LabelChange::update(float t) {
    auto* label = dynamic_cast<engine::Label*>(getTarget());
    if (!label) return;
    const float value = static_cast<float>(fromNum) + static_cast<float>(toNum - fromNum) * t;
    showNumber(*label, static_cast<int>(value));
}
