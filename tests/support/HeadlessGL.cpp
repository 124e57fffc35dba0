#include "support/HeadlessGL.h"

#include <SDL.h>

namespace testsupport {

HeadlessGL* HeadlessGL::get() {
    static HeadlessGL* shared = []() -> HeadlessGL* {
        // Never destroyed: tearing the context down at exit makes Mesa unload its driver,
        // and the driver's own allocations then show up as leaks of an unknown module.
        static HeadlessGL& instance = *new HeadlessGL();
        engine::GLViewOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        options.vsync = false;
        instance.view_ = engine::GLView::create(options);
        if (!instance.view_) {
            return nullptr;
        }
        instance.renderer_ = engine::Renderer::create(*instance.view_);
        if (!instance.renderer_) {
            return nullptr;
        }
        instance.renderer_->setDesignHeight(static_cast<float>(kHeight));
        return &instance;
    }();
    return shared;
}

void HeadlessGL::beginFrame(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    renderer_->beginFrame(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

engine::Image HeadlessGL::endFrame() {
    engine::Image image = renderer_->readPixels();
    renderer_->endFrame();
    return image;
}

engine::Image HeadlessGL::drawFrame(engine::Node& root) {
    beginFrame();
    root.visit(*renderer_, engine::AffineTransform::identity(), true);
    return endFrame();
}

Rgba pixelAt(const engine::Image& image, int x, int yFromBottom) {
    const std::uint8_t* p = image.pixel(x, image.height() - 1 - yFromBottom);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace testsupport
