#pragma once

#include <memory>

#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// An offscreen framebuffer with its own stencil, drawn into between Renderer::pushRenderTarget
// and popRenderTarget and then used as a texture (cross-fades, snapshots). Made by
// Renderer::createRenderTarget.
class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    DesignSize designSize() const { return design_; }
    // The colour buffer; its rows are stored bottom-up (Texture2D::isFlippedY).
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }

private:
    friend class Renderer;
    RenderTarget() = default;

    int width_ = 0;
    int height_ = 0;
    DesignSize design_;
    unsigned framebuffer_ = 0;
    unsigned depthStencil_ = 0;
    std::shared_ptr<Texture2D> texture_;
    std::weak_ptr<const GLContextToken> context_;
};

}  // namespace engine
