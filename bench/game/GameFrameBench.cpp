// Frame cost of the busiest board: copy mode with 20 lines (40 with their mirrors), a released
// band vibrating, and the shadows rebuilt every frame. Prints CPU microseconds per frame for the
// logic step and for the draw submission, draw calls and quads, heap allocations per frame, and
// the memory held after 1,000 and after 10,000 frames.
//
//   bench_game [asset root] [--shots DIR]   (default: the build's asset tree)
//
// With --shots it also writes the frame in the middle of the drag and a steady vibrating frame
// as PNG files, for comparing the pictures of two builds pixel for pixel.
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "audio/MySound.h"
#include "core/board/GameServices.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "state/GameData.h"

namespace {

std::atomic<long> g_allocations{0};  // operator new calls of the main thread so far
std::atomic<long> g_live{0};         // allocations not yet freed
// Only the frame's own thread counts: the GL driver's worker threads (Mesa's rasterisers)
// allocate for themselves.
thread_local bool t_counted = false;

}  // namespace

void* operator new(std::size_t size) {
    if (t_counted) ++g_allocations;
    ++g_live;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into a caller, GCC would pair the free() with that caller's new
// and warn of a mismatched delete.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    if (!p) return;
    --g_live;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

}  // namespace

int main(int argc, char** argv) {
    t_counted = true;
    fs::path assets = TANGLOOM_BENCH_ASSETS;
    fs::path shots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--shots" && i + 1 < argc) {
            shots = argv[++i];
        } else {
            assets = arg;
        }
    }
    const fs::path folder = fs::temp_directory_path() / "tangloom_bench_game";
    fs::create_directories(folder);
    engine::FileUtils::setWritablePath(folder);
    engine::Director& director = engine::Director::getInstance();
    director.getClock().setMode(engine::Clock::Mode::Driven);

    engine::GLViewOptions options;
    options.visible = false;
    options.vsync = false;
    auto view = engine::GLView::create(options);
    std::unique_ptr<engine::Renderer> renderer;
    if (view && !std::getenv("TANGLOOM_BENCH_NO_DRAW")) renderer = engine::Renderer::create(*view);
    director.setFrameSize(540, 960);

    const std::string error = prepareGameServices(assets, false, TANGLOOM_BUSY_BOARD, {1, 2, 1});
    if (!error.empty()) {
        std::fprintf(stderr, "bench_game: %s\n", error.c_str());
        return 1;
    }
    // Level 2: level 1 would start the tutorial.
    GameData::setMode(2);
    GameData::setLevel(2);
    auto scene = engine::Scene::create();
    MyGame* game = scene->addChild(MyGame::create());
    director.runWithScene(scene);
    for (int i = 0; i < 200; ++i) director.mainLoopStep();

    // A rejected pull leaves the band vibrating: grab line (0, 1), drag it off every point,
    // let go.
    engine::EventDispatcher& touches = director.getEventDispatcher();
    const MyLine* line = game->getLineSprites()[0];
    const engine::Vec2 from =
        game->getGameBox()->convertToWorldSpace((line->getV1() + line->getV2()) * 0.5f);
    const engine::Vec2 away = from + engine::Vec2{40.0f, -260.0f};
    auto shoot = [&](const char* name) {
        if (shots.empty() || !renderer) return;
        fs::create_directories(shots);
        renderer->beginFrame();
        scene->visit(*renderer, engine::AffineTransform::identity(), false);
        if (!renderer->saveScreenshot((shots / name).string()))
            std::fprintf(stderr, "bench_game: %s could not be written\n", name);
        renderer->endFrame();
    };
    touches.touchBegan(1, from);
    touches.touchMoved(1, away);
    for (int i = 0; i < 10; ++i) director.mainLoopStep();
    shoot("drag.png");
    touches.touchEnded(1, away);
    for (int i = 0; i < 120; ++i) director.mainLoopStep();
    shoot("vibrating.png");
    std::printf("board: %zu lines, %zu mirrors, band pieces %zu, vibrating %d\n",
                game->getLineSprites().size(), game->getLineSprites2().size(),
                game->getBandLines().size(), game->getIsBackToMiddle() ? 1 : 0);

    // The first drawn frames rasterise the labels and upload the textures: not steady yet.
    for (int i = 0; i < 10 && renderer; ++i) {
        director.mainLoopStep();
        renderer->beginFrame();
        scene->visit(*renderer, engine::AffineTransform::identity(), false);
        renderer->endFrame();
        view->swapBuffers();
        glFinish();
    }

    constexpr int kFrames = 10000;
    double logicUs = 0, batchUs = 0, glUs = 0, swapUs = 0;
    long drawCalls = 0, quads = 0;
    long allocsInFrames = 0;
    long allocsIn1000 = 0;
    long residentAt1000 = 0, liveAt1000 = 0;
    auto us = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    for (int frame = 0; frame < kFrames; ++frame) {
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        director.mainLoopStep();  // logic only: the director has no renderer
        const auto t1 = Clock::now();
        logicUs += us(t0, t1);
        if (renderer) {
            renderer->beginFrame();
            scene->visit(*renderer, engine::AffineTransform::identity(), false);
            const auto t2 = Clock::now();
            renderer->endFrame();
            const auto t3 = Clock::now();
            drawCalls += renderer->lastFrameStats().drawCalls;
            quads += renderer->lastFrameStats().quads;
            // The frame boundary: the hidden window's swap does not make the driver finish, and
            // without that it keeps every frame's orphaned buffers.
            view->swapBuffers();
            glFinish();
            batchUs += us(t1, t2);
            glUs += us(t2, t3);
            swapUs += us(t3, Clock::now());
        }
        allocsInFrames += g_allocations.load() - before;
        if (frame == 999) {
            allocsIn1000 = allocsInFrames;
            residentAt1000 = residentKiB();
            liveAt1000 = g_live.load();
        }
    }
    // The board after the steady frames, the band long at rest: the same picture whatever
    // a still frame leaves out.
    shoot("steady.png");
    std::printf("frames: %d\n", kFrames);
    std::printf("logic: %.1f us/frame\n", logicUs / kFrames);
    std::printf(
        "draw submission: %.1f us/frame walking the scene and batching, %.1f us/frame"
        " handing the last batch to GL%s\n",
        batchUs / kFrames, glUs / kFrames, renderer ? "" : " (no GL context: not measured)");
    std::printf("swap and finish (the GL driver drawing the frame): %.1f us/frame\n",
                swapUs / kFrames);
    std::printf("draw calls: %.1f per frame, quads %.1f per frame\n",
                static_cast<double>(drawCalls) / kFrames, static_cast<double>(quads) / kFrames);
    // After two minutes of play the hint button starts its reminder, an animation of its own
    // (some 6,900 frames in): the first thousand frames are the steady board alone.
    std::printf("heap allocations: %.1f per frame over the first 1000 frames, %.1f over all %d\n",
                static_cast<double>(allocsIn1000) / 1000.0,
                static_cast<double>(allocsInFrames) / kFrames, kFrames);
    std::printf("live allocations: %ld after 1000 frames, %ld after %d (growth %ld)\n", liveAt1000,
                g_live.load(), kFrames, g_live.load() - liveAt1000);
    std::printf("resident memory: %ld KiB after 1000 frames, %ld KiB after %d (growth %ld KiB)\n",
                residentAt1000, residentKiB(), kFrames, residentKiB() - residentAt1000);
    director.reset();
    engine::Director::getInstance().setRenderer(nullptr);
    return 0;
}
