#include "host/desktop/DesktopHost.h"

#include <SDL.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"

namespace {

bool haveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The asset tree the build makes sits beside the host's build folder: <build>/assets.
std::filesystem::path defaultAssetRoot() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path candidate = std::filesystem::path(base) / ".." / ".." / "assets";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec))
            return std::filesystem::weakly_canonical(candidate, ec);
    }
    return "assets";
}

// What Mesa's software GL takes on the main thread from loading to the first frame, with room.
constexpr std::size_t kDriverStartHeapBytes = std::size_t{48} << 20;

std::string sceneName(const engine::Scene& scene) {
    return scene.getName().empty() ? std::string("unnamed") : scene.getName();
}

}  // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    engine::Director::getInstance().setRenderer(nullptr);
    renderer_.reset();
    view_.reset();
    if (sdl_ready_) SDL_Quit();
}

bool DesktopHost::prepare() {
    if (!options_.headless && !haveDisplay()) {
        std::fprintf(stderr, "tangloom: no display found, running headless\n");
        options_.headless = true;
    }
    if (options_.headless) {
        // Set before SDL starts: the offscreen driver still gives a real GL ES context (Mesa's
        // EGL), and the dummy audio driver plays into nothing at the right pace.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "tangloom: SDL could not start: %s\n", SDL_GetError());
        return false;
    }
    sdl_ready_ = true;

    if (!options_.script_path.empty()) {
        std::string error;
        auto text = engine::FileUtils::readString(options_.script_path, &error);
        if (!text) {
            std::fprintf(stderr, "tangloom: %s\n", error.c_str());
            return false;
        }
        ParsedScript parsed = parseInputScript(*text);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "tangloom: %s: %s\n", options_.script_path.c_str(),
                         parsed.error.c_str());
            return false;
        }
        for (const ScriptCommand& c : parsed.commands)
            script_wants_shots_ |= c.kind == ScriptCommand::Kind::Shot;
        script_.emplace(std::move(parsed.commands));
    }

    engine::FileUtils::setAssetRoot(options_.assets_dir.empty()
                                        ? defaultAssetRoot()
                                        : std::filesystem::path(options_.assets_dir));
    if (!options_.save_dir.empty()) engine::FileUtils::setWritablePath(options_.save_dir);
    if (!claimSaveFolder()) return false;
    engine::EventLog::setPrinting(options_.log_events);

    engine::Director& director = engine::Director::getInstance();
    director.getClock().setMode(options_.fast ? engine::Clock::Mode::Driven
                                              : engine::Clock::Mode::Real);
    // Driven frames come faster than sounds end: effects beyond the channels are expected.
    engine::AudioEngine::setQuietDrops(options_.fast);
    director.setFrameSize(static_cast<float>(options_.window_width),
                          static_cast<float>(options_.window_height));
    return true;
}

bool DesktopHost::claimSaveFolder() {
    std::string why;
    switch (save_lock_.acquire(engine::FileUtils::writablePath(), why)) {
        case SaveFolderLock::Result::Owned:
            return true;
        case SaveFolderLock::Result::InUse:
            std::fprintf(stderr, "tangloom: %s\n", why.c_str());
            return false;
        case SaveFolderLock::Result::Unwritable:
            // A folder the player named must work; the default one may not (a read-only home),
            // and the store then says once that the game plays on without saving.
            if (options_.save_dir.empty()) return true;
            std::fprintf(stderr, "tangloom: --save-dir: the save folder cannot be written: %s\n",
                         why.c_str());
            return false;
    }
    return false;
}

bool DesktopHost::wantsPixels() const {
    return !options_.headless || script_wants_shots_ || !options_.shots_dir.empty();
}

bool DesktopHost::createView() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tangloom: no video: %s\n", SDL_GetError());
        return false;
    }
    engine::GLViewOptions view_options;
    view_options.title = "Tangloom";
    view_options.width = options_.window_width;
    view_options.height = options_.window_height;
    view_options.visible = !options_.headless;
    // Driven time runs as fast as the machine goes, so waiting for the display makes no sense.
    view_options.vsync = !options_.fast;
    view_ = engine::GLView::create(view_options);
    if (!view_) return false;
    renderer_ = engine::Renderer::create(*view_);
    if (!renderer_) {
        view_.reset();
        return false;
    }
    // The game is laid out for the shape asked for; a window manager that opened the window
    // at another size (a screen too small for it) gets the same picture fitted inside.
    int w = 0, h = 0;
    SDL_GetWindowSize(view_->window(), &w, &h);
    if (w > 0 && h > 0)
        engine::Director::getInstance().resizeFrame(static_cast<float>(w), static_cast<float>(h));
    engine::Director::getInstance().setRenderer(renderer_.get());
    return true;
}

bool DesktopHost::requestScreenshot(const std::string& path) {
    if (!view_) return false;
    pending_shots_.push_back(path);
    return true;
}

void DesktopHost::enterBackground() {
    if (in_background_) return;
    in_background_ = true;
    if (finger_down_) finger_down_ = false;  // a lifted phone loses its touch
    app_->applicationDidEnterBackground();
}

void DesktopHost::enterForeground() {
    if (!in_background_) return;
    in_background_ = false;
    app_->applicationWillEnterForeground();
}

void DesktopHost::perform(const ScriptCommand& command) {
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    const engine::Vec2 at{command.x, command.y};
    switch (command.kind) {
        case ScriptCommand::Kind::Down:
            events.touchBegan(0, at);
            break;
        case ScriptCommand::Kind::Move:
            events.touchMoved(0, at);
            break;
        case ScriptCommand::Kind::Up:
            events.touchEnded(0, at);
            break;
        case ScriptCommand::Kind::Background:
            enterBackground();
            break;
        case ScriptCommand::Kind::Foreground:
            enterForeground();
            break;
        case ScriptCommand::Kind::Shot:
            if (!requestScreenshot(command.path))
                engine::logWarning("script line " + std::to_string(command.line) +
                                   ": no view to take a screenshot from");
            break;
        case ScriptCommand::Kind::Quit:
            quit_ = true;
            break;
        case ScriptCommand::Kind::Wait:
            break;
    }
}

void DesktopHost::pumpSdlEvents() {
    engine::Director& director = engine::Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
                // The scenes stay laid out for the shape the game started with; the picture
                // is fitted into the new window, and touches follow it there.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    director.resizeFrame(static_cast<float>(event.window.data1),
                                         static_cast<float>(event.window.data2));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !finger_down_ && !in_background_) {
                    finger_down_ = true;
                    director.getEventDispatcher().touchBegan(
                        0,
                        director.convertToDesign({float(event.button.x), float(event.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                if (finger_down_)
                    director.getEventDispatcher().touchMoved(
                        0,
                        director.convertToDesign({float(event.motion.x), float(event.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && finger_down_) {
                    finger_down_ = false;
                    director.getEventDispatcher().touchEnded(
                        0,
                        director.convertToDesign({float(event.button.x), float(event.button.y)}));
                }
                break;
            default:
                break;
        }
    }
}

void DesktopHost::drawFrame(bool stepLogic) {
    engine::Director& director = engine::Director::getInstance();
    if (stepLogic) {
        director.mainLoopStep();  // draws too, when a renderer is set
    } else if (renderer_ && !pending_shots_.empty()) {
        // Stopped in the background: draw what is there without moving time, so a
        // screenshot still shows the screen.
        const engine::Size area = director.getVisibleSize();
        renderer_->beginFrame(engine::DesignSize{area.width, area.height});
        if (engine::Scene* scene = director.getRunningScene())
            scene->visit(*renderer_, engine::AffineTransform::identity(), false);
        renderer_->endFrame();
    }
    if (!renderer_) return;
    for (const std::string& path : pending_shots_) {
        if (!renderer_->saveScreenshot(path)) {
            engine::logError("could not write screenshot " + path);
            shot_failed_ = true;
        }
    }
    pending_shots_.clear();
    // Headless too: without a swap Mesa keeps every frame's buffers, and a long run grows
    // by gigabytes.
    if (stepLogic) view_->swapBuffers();
}

void DesktopHost::reportSceneChange() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == last_scene_ || scene == nullptr || scene->isTransition()) return;
    last_scene_ = scene;
    engine::EventLog::emit("scene " + sceneName(*scene));
}

int DesktopHost::run(engine::Application& app) {
    app_ = &app;
    engine::Director& director = engine::Director::getInstance();
    const char* locale = std::setlocale(LC_ALL, "");
    if (options_.language == "zh")
        app.setCurrentLanguage(engine::Language::Chinese);
    else if (options_.language == "en")
        app.setCurrentLanguage(engine::Language::English);
    else
        app.setCurrentLanguage(
            engine::languageFromLocale(std::getenv("LANG") ? std::getenv("LANG") : locale));
    std::setlocale(LC_NUMERIC, "C");  // data files use '.' decimals whatever the user's locale

    // Making the view makes this thread fault in fresh pages by the thousand: what the GL
    // driver's shader compiler allocates, the first texture's storage, the surface's buffers
    // (a software GL's colour and depth at 1080 x 1920 alone are 16 MB). They are written
    // ahead on a helper while the driver's libraries load. Started before the application's
    // own threads: the allocator's settings it makes are not safe to change beside them.
    if (wantsPixels()) heap_warmup_.start(kDriverStartHeapBytes);
    app.applicationWillCreateView();
    app.initGLContextAttrs();
    if (wantsPixels() && !createView()) {
        if (!options_.headless) return 1;
        engine::logWarning("no GL context: running logic only, screenshots are skipped");
    }
    if (!app.applicationDidFinishLaunching()) return 1;
    reportSceneChange();

    using Steady = std::chrono::steady_clock;
    const auto started = Steady::now();
    auto next_frame = started;
    const double interval = director.getAnimationInterval();
    while (!quit_) {
        pumpSdlEvents();
        if (script_) {
            for (const ScriptCommand& command : script_->due(host_time_)) perform(command);
        }
        if (before_frame_ && !before_frame_()) quit_ = true;
        if (quit_) {
            // A screenshot asked for just before quitting still shows the screen as it is.
            if (!pending_shots_.empty()) drawFrame(false);
            break;
        }
        drawFrame(director.isAnimating());
        reportSceneChange();
        ++frames_;
        // The script runs on game time when the clock is driven and on the wall otherwise;
        // either way it keeps going while the game sits in the background.
        host_time_ = options_.fast ? frames_ * interval
                                   : std::chrono::duration<double>(Steady::now() - started).count();
        if (options_.frames >= 0 && frames_ >= options_.frames) break;
        if (script_ && options_.headless && options_.frames < 0 && script_->finished(host_time_))
            break;
        if (!options_.fast) {
            // Real time: hold the frame rate even where swap does not wait (headless).
            next_frame += std::chrono::microseconds(static_cast<long>(interval * 1e6));
            const auto now = Steady::now();
            if (next_frame > now)
                std::this_thread::sleep_until(next_frame);
            else
                next_frame = now;
        }
    }
    game_frames_ = director.getTotalFrames();
    if (options_.fast && engine::AudioEngine::droppedEffects() > 0) {
        engine::logInfo(std::to_string(engine::AudioEngine::droppedEffects()) +
                        " sound effects were not played: every mixer channel was busy");
    }
    // End the scenes while the application and its services are still alive; left to the
    // director's static destructor they would run their exit code against services that
    // are already gone.
    director.reset();
    // A screenshot asked for and not written is a failed run, whatever else went well.
    return shot_failed_ ? 1 : 0;
}
