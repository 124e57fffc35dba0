/*
 * Keeps two scenes alive for a set time, then asks the director to switch to the incoming one.
 * onEnter starts the clock and the incoming scene, update adds up frame time, and complete ends
 * the outgoing scene and then the transition itself.
 */
#include "engine/TransitionScene.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

TransitionScene::TransitionScene(float duration, std::shared_ptr<Scene> incoming)
    : duration_(std::max(0.0f, duration)), in_(std::move(incoming)) {}

void TransitionScene::appendDrawnScenes(std::vector<Node*>& roots) {
    if (out_ != nullptr) {
        out_->appendDrawnScenes(roots);
    }
    if (in_ != nullptr) {
        in_->appendDrawnScenes(roots);
    }
}

float TransitionScene::getProgress() const {
    // Also avoids dividing by zero: a transition without length counts as finished at once.
    if (duration_ <= 0.0f) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::setOutScene(std::shared_ptr<Scene> out) {
    // An empty scene replaces null, because onEnter and complete use out_ unchecked.
    out_ = out != nullptr ? std::move(out) : Scene::create();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    elapsed_ = 0.0;
    if (out_ == nullptr) {
        out_ = Scene::create();
    }
    out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    elapsed_ += dt;
    // The slack absorbs rounding in the summed dt; the flag limits the request to one, since
    // updates continue until complete() unschedules them.
    if (!finishRequested_ && elapsed_ + 1e-6 >= duration_) {
        finishRequested_ = true;
        Director::getInstance().replaceScene(in_);
    }
}

void TransitionScene::complete() {
    if (completed_) {
        return;
    }
    // Set before the scene callbacks, so a nested call returns at once.
    completed_ = true;
    unscheduleUpdate();
    if (out_->isRunning()) {
        out_->onExit();
    }
    out_->cleanup();
    in_->onEnterTransitionDidFinish();
    Scene::onExit();
    Scene::cleanup();
    out_.reset();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform,
                            bool parentDirty) {
    drawTransition(renderer, parentTransform, parentDirty);
}

void TransitionScene::drawTransition(Renderer& renderer, const AffineTransform& parentTransform,
                                     bool parentDirty) {
    if (out_ != nullptr) {
        out_->visit(renderer, parentTransform, parentDirty);
    }
    in_->visit(renderer, parentTransform, parentDirty);
}

}  // namespace engine
