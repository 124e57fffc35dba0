#include "engine/render/CrossFadePainter.h"

#include <cstdint>
#include <memory>

#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The two offscreen pictures, kept between frames and remade when the screen changes size.
// One pair for all cross-fades: only one runs at a time.
struct CrossFadeTargets {
    std::unique_ptr<RenderTarget> outgoing;       // the scene being left
    std::unique_ptr<RenderTarget> incoming;       // the scene being entered
    std::weak_ptr<const GLContextToken> context;  // the context they were made in
};

CrossFadeTargets& crossFadeTargets() {
    static CrossFadeTargets targets;
    return targets;
}

bool fits(const RenderTarget* target, PixelSize pixels, DesignSize design) {
    return target != nullptr && target->pixelWidth() == pixels.width &&
           target->pixelHeight() == pixels.height && target->designSize().width == design.width &&
           target->designSize().height == design.height;
}

// The targets for the renderer's current target size; false when they cannot be made.
bool makeTargets(CrossFadeTargets& targets, Renderer& renderer) {
    const PixelSize pixels = renderer.targetPixelSize();
    const DesignSize design = renderer.designSize();
    if (targets.context.lock() != renderer.contextToken() ||
        !fits(targets.outgoing.get(), pixels, design) ||
        !fits(targets.incoming.get(), pixels, design)) {
        targets.context = renderer.contextToken();
        targets.outgoing = renderer.createRenderTarget(pixels.width, pixels.height, design);
        targets.incoming = renderer.createRenderTarget(pixels.width, pixels.height, design);
    }
    return targets.outgoing != nullptr && targets.incoming != nullptr;
}

void paint(TransitionCrossFade& fade, Renderer& renderer, const AffineTransform& parentTransform) {
    CrossFadeTargets& targets = crossFadeTargets();
    Scene* out = fade.getOutScene();
    Scene* in = fade.getInScene();
    if (!makeTargets(targets, renderer)) {
        // No offscreen targets: show the scenes one after the other instead.
        Scene* shown = fade.getProgress() < 0.5f && out != nullptr ? out : in;
        if (shown != nullptr) {
            shown->visit(renderer, parentTransform, true);
        }
        return;
    }
    renderer.pushRenderTarget(*targets.incoming);
    if (in != nullptr) {
        in->visit(renderer, parentTransform, true);
    }
    renderer.popRenderTarget();
    renderer.pushRenderTarget(*targets.outgoing);
    if (out != nullptr) {
        out->visit(renderer, parentTransform, true);
    }
    renderer.popRenderTarget();
    const DesignSize design = renderer.designSize();
    const auto outOpacity = static_cast<std::uint8_t>((1.0f - fade.getProgress()) * 255.0f + 0.5f);
    renderer.drawTextureRect(*targets.incoming->texture(), 0, 0, design.width, design.height);
    renderer.drawTextureRect(*targets.outgoing->texture(), 0, 0, design.width, design.height,
                             outOpacity);
}

}  // namespace

void installCrossFadePainter() {
    // A new renderer: targets made for an earlier one are of no use.
    crossFadeTargets() = {};
    TransitionCrossFade::setPainter(
        [](TransitionCrossFade& fade, Renderer& renderer, const AffineTransform& parentTransform) {
            paint(fade, renderer, parentTransform);
        });
}

void prepareCrossFade(Renderer& renderer) {
    const PixelSize pixels = renderer.targetPixelSize();
    if (pixels.width <= 0 || pixels.height <= 0) {
        return;  // before the first frame: the screen's size is not known yet
    }
    CrossFadeTargets& targets = crossFadeTargets();
    if (makeTargets(targets, renderer)) {
        renderer.prepare(*targets.incoming->texture());
    }
}

}  // namespace engine
