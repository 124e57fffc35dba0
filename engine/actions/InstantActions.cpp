/*
 * Carries out one-shot effects in update, ignoring the progress value, so each further update
 * repeats the effect. Effects on the node are skipped when there is no target, while the function
 * call needs none.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/ActionPool.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(Function fn) {
    return makeAction<CallFunc>(std::move(fn));
}

CallFunc::CallFunc(Function fn) {
    // An empty function leaves fn_ null, which update skips; calling an empty std::function would
    // throw.
    if (fn) fn_ = std::allocate_shared<Function>(ActionAllocator<Function>{}, std::move(fn));
}

void CallFunc::update(float) {
    if (fn_) {
        const std::shared_ptr<const Function> fn = fn_;
        (*fn)();
    }
}

std::shared_ptr<FiniteTimeAction> CallFunc::clone() const {
    return makeAction<CallFunc>(fn_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return makeAction<RemoveSelf>(cleanup);
}

void RemoveSelf::update(float) {
    if (target_ != nullptr) {
        target_->removeFromParent(cleanup_);
    }
}

std::shared_ptr<Place> Place::create(Vec2 position) {
    return makeAction<Place>(position);
}

void Place::update(float) {
    if (target_ != nullptr) {
        target_->setPosition(position_);
    }
}

std::shared_ptr<Show> Show::create() {
    return makeAction<Show>();
}

void Show::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

std::shared_ptr<FiniteTimeAction> Show::reverse() const {
    // Defined here rather than in the class because the header declares Hide after Show.
    return Hide::create();
}

std::shared_ptr<Hide> Hide::create() {
    return makeAction<Hide>();
}

void Hide::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

}  // namespace engine
