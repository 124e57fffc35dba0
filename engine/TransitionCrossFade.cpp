/*
 * Draws a cross-fade through one painter shared by all instances or, with none set, by cutting
 * from one scene to the other halfway.
 */
#include "engine/TransitionCrossFade.h"

#include "engine/Log.h"

namespace engine {
namespace {

// Built on first use, so setPainter works even during another file's static initialisation.
TransitionCrossFade::Painter& painter() {
    static TransitionCrossFade::Painter instance;
    return instance;
}

}  // namespace

std::shared_ptr<TransitionCrossFade> TransitionCrossFade::create(float duration,
                                                                 std::shared_ptr<Scene> scene) {
    if (scene == nullptr) {
        logWarning("TransitionCrossFade: no scene to fade to");
        return nullptr;
    }
    return std::make_shared<TransitionCrossFade>(duration, std::move(scene));
}

void TransitionCrossFade::setPainter(Painter p) {
    painter() = std::move(p);
}

void TransitionCrossFade::drawTransition(Renderer& renderer, const AffineTransform& parentTransform,
                                         bool parentDirty) {
    if (painter()) {
        painter()(*this, renderer, parentTransform);
        return;
    }
    // Progress 0.49 still shows the outgoing scene, 0.5 the incoming one, which also stands in
    // when there is no outgoing scene.
    Scene* shown = getProgress() < 0.5f && getOutScene() != nullptr ? getOutScene() : getInScene();
    shown->visit(renderer, parentTransform, parentDirty);
}

}  // namespace engine
