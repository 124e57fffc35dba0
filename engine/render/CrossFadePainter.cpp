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
struct CrossFadeTargets {
    std::unique_ptr<RenderTarget> outgoing;  // the scene being left
    std::unique_ptr<RenderTarget> incoming;  // the scene being entered
    const void* context = nullptr;           // the context they were made in
};

bool fits(const RenderTarget* target, PixelSize pixels, DesignSize design) {
    return target != nullptr && target->pixelWidth() == pixels.width &&
           target->pixelHeight() == pixels.height && target->designSize().width == design.width &&
           target->designSize().height == design.height;
}

void paint(CrossFadeTargets& targets, TransitionCrossFade& fade, Renderer& renderer,
           const AffineTransform& parentTransform) {
    const PixelSize pixels = renderer.targetPixelSize();
    const DesignSize design = renderer.designSize();
    if (targets.context != renderer.contextToken().get() ||
        !fits(targets.outgoing.get(), pixels, design) ||
        !fits(targets.incoming.get(), pixels, design)) {
        targets.context = renderer.contextToken().get();
        targets.outgoing = renderer.createRenderTarget(pixels.width, pixels.height, design);
        targets.incoming = renderer.createRenderTarget(pixels.width, pixels.height, design);
    }
    Scene* out = fade.getOutScene();
    Scene* in = fade.getInScene();
    if (!targets.outgoing || !targets.incoming) {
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
    const auto outOpacity = static_cast<std::uint8_t>((1.0f - fade.getProgress()) * 255.0f + 0.5f);
    renderer.drawTextureRect(*targets.incoming->texture(), 0, 0, design.width, design.height);
    renderer.drawTextureRect(*targets.outgoing->texture(), 0, 0, design.width, design.height,
                             outOpacity);
}

}  // namespace

void installCrossFadePainter() {
    auto targets = std::make_shared<CrossFadeTargets>();
    TransitionCrossFade::setPainter([targets](TransitionCrossFade& fade, Renderer& renderer,
                                              const AffineTransform& parentTransform) {
        paint(*targets, fade, renderer, parentTransform);
    });
}

}  // namespace engine
