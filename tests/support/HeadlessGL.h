#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace testsupport {

// One hidden window with its GL context and renderer, shared by every pixel test of a test
// executable (making a context per test would dominate the run time). The surface is small so
// that reading it back is exact and quick; the design area is as large in units as in pixels.
class HeadlessGL {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    // Null (and the test should GTEST_SKIP) only when no GL ES 3 context can be made at all.
    static HeadlessGL* get();

    engine::GLView& view() { return *view_; }
    engine::Renderer& renderer() { return *renderer_; }

    // Starts a frame cleared to the colour, with a design area of kWidth x kHeight units.
    void beginFrame(std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
    // Ends the frame and reads it back.
    engine::Image endFrame();
    // One frame that draws the node's subtree (placed in design space as it stands).
    engine::Image drawFrame(engine::Node& root);

private:
    std::unique_ptr<engine::GLView> view_;
    std::unique_ptr<engine::Renderer> renderer_;
};

// RGBA of a read-back pixel; y counted from the BOTTOM, as design coordinates are.
struct Rgba {
    int r = 0;  // red 0..255
    int g = 0;  // green 0..255
    int b = 0;  // blue 0..255
    int a = 0;  // alpha 0..255
};
Rgba pixelAt(const engine::Image& image, int x, int yFromBottom);

// A picture of w x h pixels filled by fn(x, yFromTop) -> straight RGBA.
template <class F>
engine::Image makeImage(int w, int h, F fn) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = fn(x, y);
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                         static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
        }
    }
    return engine::Image(w, h, std::move(rgba), false);
}

}  // namespace testsupport

// Skips the current test when the machine has no usable GL (never the case on our machines).
#define TL_REQUIRE_GL(var)                                         \
    testsupport::HeadlessGL* var = testsupport::HeadlessGL::get(); \
    if (var == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context"
