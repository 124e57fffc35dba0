// The cost of a label whose text changes every frame (the counting coin label): measuring the
// new text, rasterising it with its outline, and, with a renderer, uploading and drawing it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Label.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<engine::Label> coinLabel() {
    auto label = engine::Label::createWithTTF("0", kFont, 40);
    if (label != nullptr) {
        label->setTextColor({230, 182, 76, 255});
        label->enableOutline({230, 182, 76, 255}, 2);
    }
    return label;
}

// New text and a rasterisation per iteration, no GL (what a logic-only run never pays, and
// the CPU half of a drawn frame).
void BM_CountingLabelRasterise(benchmark::State& state) {
    auto label = coinLabel();
    if (label == nullptr) {
        state.SkipWithError("font missing (fonts-dejavu-core)");
        return;
    }
    int coins = 1000;
    for (auto _ : state) {
        label->setString(std::to_string(++coins));
        benchmark::DoNotOptimize(label->getTexture());
    }
}
BENCHMARK(BM_CountingLabelRasterise);

// The same with the upload and the draw through a headless renderer, one frame each.
void BM_CountingLabelDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GLViewOptions options;
    options.width = 270;
    options.height = 480;
    options.visible = false;
    options.vsync = false;
    auto view = engine::GLView::create(options);
    auto renderer = view ? engine::Renderer::create(*view) : nullptr;
    auto label = coinLabel();
    if (renderer == nullptr || label == nullptr) {
        state.SkipWithError("no GL context or no font");
        return;
    }
    label->setPosition(540, 960);
    int coins = 1000;
    for (auto _ : state) {
        label->setString(std::to_string(++coins));
        renderer->beginFrame();
        label->visit(*renderer, engine::AffineTransform::identity(), true);
        renderer->endFrame();
    }
}
BENCHMARK(BM_CountingLabelDrawn);

// An unchanged label drawn every frame: no rasterisation at all.
void BM_UnchangedLabelDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GLViewOptions options;
    options.width = 270;
    options.height = 480;
    options.visible = false;
    options.vsync = false;
    auto view = engine::GLView::create(options);
    auto renderer = view ? engine::Renderer::create(*view) : nullptr;
    auto label = coinLabel();
    if (renderer == nullptr || label == nullptr) {
        state.SkipWithError("no GL context or no font");
        return;
    }
    label->setString("1234");
    label->setPosition(540, 960);
    for (auto _ : state) {
        label->setString("1234");
        renderer->beginFrame();
        label->visit(*renderer, engine::AffineTransform::identity(), true);
        renderer->endFrame();
    }
}
BENCHMARK(BM_UnchangedLabelDrawn);

}  // namespace
