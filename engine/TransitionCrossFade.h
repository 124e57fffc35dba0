#pragma once

#include <functional>
#include <memory>

#include "engine/TransitionScene.h"

namespace engine {

// Fades from the running scene to a new one. The blending itself is the renderer's: it
// installs a painter that draws both scenes with the progress. Without one the outgoing scene
// shows for the first half and the incoming one for the second.
class TransitionCrossFade : public TransitionScene {
public:
    using Painter = std::function<void(TransitionCrossFade&, Renderer&,
                                       const AffineTransform& parentTransform)>;

    // Null when scene is null.
    static std::shared_ptr<TransitionCrossFade> create(float duration,
                                                       std::shared_ptr<Scene> scene);
    TransitionCrossFade(float duration, std::shared_ptr<Scene> scene)
        : TransitionScene(duration, std::move(scene)) {}

    // The one painter for all cross-fades, set by the renderer when it starts.
    static void setPainter(Painter painter);

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& parentTransform,
                        bool parentDirty) override;
};

}  // namespace engine
