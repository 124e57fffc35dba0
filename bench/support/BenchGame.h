#pragma once

// What a benchmark's child process plays the game on, made the same way by every benchmark
// so that their figures compare: an empty save folder of its own, the asset root, the driven
// clock, a hidden 540 × 960 view with its renderer, and the stand-in phone answering the host.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/StaticMethodBridge.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "host/desktop/HostStandIn.h"

namespace benchsupport {

// The hidden 540 × 960 view, without vsync, that the benchmarks draw into.
inline std::unique_ptr<engine::GLView> openHiddenView() {
    engine::GLViewOptions options;
    options.visible = false;
    options.vsync = false;
    options.width = 540;
    options.height = 960;
    return engine::GLView::create(options);
}

struct BenchGame {
    std::filesystem::path save;                           // the run's own save folder
    std::unique_ptr<engine::GLView> view;                 // the hidden view drawn into
    std::unique_ptr<engine::Renderer> renderer;           // the director's renderer
    std::unique_ptr<HostStandIn> phone;                   // answers the host's calls
    std::shared_ptr<engine::DesktopMethodBridge> bridge;  // the static-method bridge it serves
};

// Sets up `game` for the benchmark `program` (its name also names the save folder); false when
// the view or its renderer could not be made.
inline bool openBenchGame(const std::filesystem::path& assets, const std::string& program,
                          BenchGame& game) {
    game.save = std::filesystem::temp_directory_path() /
                ("tangloom_" + program + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(game.save);
    std::filesystem::create_directories(game.save);
    engine::FileUtils::setAssetRoot(assets);
    engine::FileUtils::setWritablePath(game.save);
    engine::Director& director = engine::Director::getInstance();
    director.getClock().setMode(engine::Clock::Mode::Driven);
    game.view = openHiddenView();
    if (!game.view) return false;
    game.renderer = engine::Renderer::create(*game.view);
    if (!game.renderer) return false;
    director.setFrameSize(540, 960);
    director.setRenderer(game.renderer.get());
    game.bridge = std::make_shared<engine::DesktopMethodBridge>();
    game.phone = std::make_unique<HostStandIn>(*HostStandIn::parse("", nullptr));
    game.phone->install(*game.bridge);
    engine::StaticMethodBridge::setPlatform(game.bridge);
    return true;
}

}  // namespace benchsupport
