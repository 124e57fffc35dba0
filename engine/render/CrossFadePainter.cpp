#include "engine/render/CrossFadePainter.h"

#include <cstdint>
#include <memory>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The outgoing scene's offscreen picture, kept between frames and remade when the screen changes
// size. One for all cross-fades: only one runs at a time.
struct CrossFadeTarget {
    std::unique_ptr<RenderTarget> outgoing;       // the scene being left
    std::weak_ptr<const GLContextToken> context;  // the context it was made in
};

CrossFadeTarget& crossFadeTarget() {
    static CrossFadeTarget target;
    return target;
}

bool fits(const RenderTarget* target, PixelSize pixels, DesignSize design) {
    return target != nullptr && target->pixelWidth() == pixels.width &&
           target->pixelHeight() == pixels.height && target->designSize().width == design.width &&
           target->designSize().height == design.height;
}

// The target for the renderer's current target size; false when it cannot be made.
bool makeTarget(CrossFadeTarget& target, Renderer& renderer) {
    const PixelSize pixels = renderer.targetPixelSize();
    const DesignSize design = renderer.designSize();
    if (target.context.lock() != renderer.contextToken() ||
        !fits(target.outgoing.get(), pixels, design)) {
        target.context = renderer.contextToken();
        target.outgoing = renderer.createRenderTarget(pixels.width, pixels.height, design);
    }
    return target.outgoing != nullptr;
}

// The outgoing scene fades out as one picture over the incoming one: its nodes' own blending
// is flattened into the target first, so overlapping parts do not show through each other.
// The incoming scene is drawn straight onto the screen, where it would land through a target
// of its own at full opacity too (blending premultiplied colours "over" is associative), only
// without the driver having to finish a second offscreen picture before the frame can use it.
// At full opacity the same holds for the outgoing scene, so the first frame needs no target.
void paint(TransitionCrossFade& fade, Renderer& renderer, const AffineTransform& parentTransform) {
    Scene* out = fade.getOutScene();
    Scene* in = fade.getInScene();
    const auto outOpacity = static_cast<std::uint8_t>((1.0f - fade.getProgress()) * 255.0f + 0.5f);
    CrossFadeTarget& target = crossFadeTarget();
    const bool blended = out != nullptr && outOpacity > 0 && outOpacity < 255;
    if (blended && !makeTarget(target, renderer)) {
        // No offscreen target: show the scenes one after the other instead.
        Scene* shown = fade.getProgress() < 0.5f ? out : in;
        if (shown != nullptr) {
            shown->visit(renderer, parentTransform, true);
        }
        return;
    }
    if (blended) {
        renderer.pushRenderTarget(*target.outgoing);
        out->visit(renderer, parentTransform, true);
        renderer.popRenderTarget();
    }
    if (in != nullptr) {
        in->visit(renderer, parentTransform, true);
    }
    if (blended) {
        const DesignSize design = renderer.designSize();
        renderer.drawTextureRect(*target.outgoing->texture(), 0, 0, design.width, design.height,
                                 outOpacity);
    } else if (out != nullptr && outOpacity == 255) {
        out->visit(renderer, parentTransform, true);
    }
}

}  // namespace

void installCrossFadePainter() {
    // A new renderer: a target made for an earlier one is of no use.
    crossFadeTarget() = {};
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
    CrossFadeTarget& target = crossFadeTarget();
    if (!makeTarget(target, renderer)) {
        return;
    }
    // The scene running now is the one that will fade out. Drawing it into the target once, and
    // the target once onto the screen fully transparent (every pixel stays as it was), has the
    // driver set up both steps now, in a frame with little else to do, instead of in the
    // cross-fade's first blended frame.
    Scene* running = Director::getInstance().getRunningScene();
    if (running != nullptr && !running->isTransition()) {
        renderer.pushRenderTarget(*target.outgoing);
        running->visit(renderer, AffineTransform::identity(), true);
        renderer.popRenderTarget();
    }
    renderer.prepare(*target.outgoing->texture());
}

}  // namespace engine
