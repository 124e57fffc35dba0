// Start-up of the game as the desktop host runs it: the time from exec to the first frame
// presented, and to the moment the last of the launch's images is ready (decoded, packed and
// handed to the launch scene), beside the bare GL floor: the same program only opening its
// view, clearing it and presenting that. Each figure is the median of five fresh processes.
//
//   bench_startup [asset root]
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/support/BenchGame.h"
#include "bench/support/ChildRuns.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/StaticMethodBridge.h"
#include "engine/render/GLView.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostStandIn.h"
#include "menus/GameLaunchLayer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 5;

// The monotonic clock in milliseconds: one clock for the parent and its children.
double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

const GameLaunchLayer* launchLayer() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (const auto& child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<const GameLaunchLayer*>(child.get())) return layer;
    }
    return nullptr;
}

// One start of the game; `spawned` is when the parent started this process.
int child(double spawned, const fs::path& assets) {
    const fs::path save =
        fs::temp_directory_path() / ("tangloom_bench_startup_" + std::to_string(::getpid()));
    fs::remove_all(save);
    HostOptions options;
    options.fast = true;  // no vsync: the first swap presents at once
    // Headless as in CI, with a view all the same (the runner makes one when shots are asked
    // for): the frames are drawn and presented by Mesa.
    options.headless = true;
    options.shots_dir = (save / "shots").string();
    options.assets_dir = assets.string();
    options.save_dir = save.string();
    DesktopHost host(options);
    if (!host.prepare()) return 1;
    auto bridge = std::make_shared<engine::DesktopMethodBridge>();
    HostStandIn phone(*HostStandIn::parse("", nullptr));
    phone.install(*bridge);
    engine::StaticMethodBridge::setPlatform(bridge);

    double firstFrame = -1;
    double lastImage = -1;
    const auto images = static_cast<int>(GameLaunchLayer::queuedImages().size());
    int frames = 0;
    host.setBeforeFrame([&] {
        // Runs before each frame: on the second call the first frame has been presented.
        if (++frames == 2) firstFrame = monotonicMs() - spawned;
        const GameLaunchLayer* launch = launchLayer();
        if (launch != nullptr && launch->getLoadedCount() >= images) {
            lastImage = monotonicMs() - spawned;
            return false;
        }
        return frames < 20000;
    });
    int code = 0;
    {
        AppDelegate app;
        code = host.run(app);
    }
    engine::StaticMethodBridge::setPlatform(nullptr);
    fs::remove_all(save);
    if (code != 0 || firstFrame < 0 || lastImage < 0) return 1;
    std::printf("first_frame %.3f\nlast_image %.3f\n", firstFrame, lastImage);
    return 0;
}

// The floor under the first frame: this same program, started the same way, only opening the
// view (SDL's video, a window and a GL ES 3 context, as the host opens them), clearing it and
// presenting that frame.
int bareChild(double spawned) {
    auto view = benchsupport::openHiddenView();
    if (!view) return 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    view->swapBuffers();
    std::printf("bare_first_frame %.3f\n", monotonicMs() - spawned);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--child") return child(std::atof(argv[2]), argv[3]);
    if (argc > 2 && std::string(argv[1]) == "--child-bare") return bareChild(std::atof(argv[2]));
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(TANGLOOM_BENCH_ASSETS);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::map<std::string, std::vector<double>> runs;
    for (int run = 0; run < kRuns; ++run) {
        char spawned[64];
        std::snprintf(spawned, sizeof spawned, "%.3f", monotonicMs());
        if (!benchsupport::runChildren(1, {"--child", spawned, assets.string()}, runs)) {
            std::fprintf(stderr, "bench_startup: run %d failed\n", run + 1);
            return 1;
        }
        // The floor, measured between the game's runs so that both see the same machine.
        std::snprintf(spawned, sizeof spawned, "%.3f", monotonicMs());
        if (!benchsupport::runChildren(1, {"--child-bare", spawned}, runs)) {
            std::fprintf(stderr, "bench_startup: bare run %d failed\n", run + 1);
            return 1;
        }
    }
    std::printf("start-up from exec, median of %d runs:\n", kRuns);
    for (const auto& [key, label] : {std::pair{"first_frame", "first frame presented"},
                                     std::pair{"bare_first_frame", "bare GL floor (view, clear)"},
                                     std::pair{"last_image", "last launch image ready"}}) {
        std::printf("  %-28s %6.1f ms  (runs:", label, benchsupport::median(runs[key]));
        for (double ms : runs[key]) std::printf(" %.1f", ms);
        std::printf(")\n");
    }
    const double floor = benchsupport::median(runs["bare_first_frame"]);
    if (floor > 0) {
        std::printf("  first frame / bare GL floor: %.2f (target 1.4)\n",
                    benchsupport::median(runs["first_frame"]) / floor);
    }
    return 0;
}
