#include "host/web/WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "app/AssetCatalog.h"
#include "audio/MySound.h"
#include "audio/SoundFiles.h"
#include "audio/SoundPlayer.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "host/web/WebPage.h"
#include "host/web/WebStorage.h"
#include "menus/GameLaunchLayer.h"
#include "state/GameData.h"

namespace {

// Where the page's asset package is mounted (host/web/CMakeLists.txt packs it there) and where
// the store lives between its copies into local storage.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kSaveFolder = "/save";
// The page's bundle of everything the launch loads before it leaves its splash.
constexpr const char* kLaunchBundle = "start";
// How often (in frames) the host looks for music that has arrived since.
constexpr int kMusicCheckFrames = 30;

}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() {
    engine::Director::getInstance().setRenderer(nullptr);
    renderer_.reset();
    view_.reset();
}

bool WebHost::prepare() {
    // A touch is the game's finger; SDL must not also report it as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::logError(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    engine::FileUtils::setAssetRoot(kAssetRoot);
    engine::FileUtils::setWritablePath(kSaveFolder);
    WebStorage::restore(kSaveFolder);
    engine::KeyValueStore::setFlushObserver(&WebStorage::save);
    // The game's event lines on the console are how a test (or a curious player) follows it.
    engine::EventLog::setPrinting(true);

    engine::Director& director = engine::Director::getInstance();
    director.getClock().setMode(engine::Clock::Mode::Real);
    int width = 0, height = 0;
    WebPage::canvasSize(&width, &height);
    engine::GLViewOptions options;
    options.width = width;
    options.height = height;
    options.resizable = true;  // SDL then follows the canvas's CSS size as the page resizes
    view_ = engine::GLView::create(options);
    if (!view_) return false;
    renderer_ = engine::Renderer::create(*view_);
    if (!renderer_) return false;
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director.setRenderer(renderer_.get());
    emscripten_set_visibilitychange_callback(
        this, false, [](int type, const EmscriptenVisibilityChangeEvent* event, void* host) {
            return visibilityCallback(type, event, host);
        });
    return true;
}

bool WebHost::start(engine::Application& app, bool everythingFirst, std::function<void()> failed) {
    app_ = &app;
    failed_ = std::move(failed);
    const char* language = std::getenv("LANG");  // the browser's first language
    app.setCurrentLanguage(engine::languageFromLocale(language != nullptr ? language : "en"));
    std::setlocale(LC_NUMERIC, "C");
    const bool arrived = WebPage::bundleArrived(kLaunchBundle);
    if (everythingFirst && !arrived) {
        waiting_ = Waiting::ToStart;
    } else {
        if (!launch()) return false;
        if (!arrived) waiting_ = Waiting::LaunchFiles;
    }
    last_frame_start_ = emscripten_get_now();
    // No frame rate: one frame per animation frame of the browser, which also stops them while
    // the page is hidden.
    emscripten_set_main_loop_arg(&WebHost::frameCallback, this, 0, false);
    return true;
}

bool WebHost::launch() {
    app_->initGLContextAttrs();
    if (!app_->applicationDidFinishLaunching()) return false;
    reportSceneChange();
    return true;
}

void WebHost::setElsewhere(bool elsewhere) {
    if (elsewhere == elsewhere_) return;
    if (elsewhere && waiting_ == Waiting::ToStart) {
        elsewhere_ = true;  // nothing runs yet that could stop
    } else if (elsewhere) {
        enterBackground();
        elsewhere_ = true;
    } else {
        elsewhere_ = false;
        enterForeground();
    }
}

void WebHost::drawOnly() {
    // The running scene as it stands, without a step: its actions and timers, and the work
    // posted for the next frame, wait for the files they need.
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    const engine::Size size = director.getWinSize();
    renderer_->beginFrame(engine::DesignSize{size.width, size.height});
    if (scene != nullptr) scene->visit(*renderer_, engine::AffineTransform::identity(), false);
    renderer_->endFrame();
}

void WebHost::playMusicThatArrived() {
    // The tracks arrive last: a track asked for before it was there did not start, and starts
    // now, as the scene would have had it. The launch starts the menu music itself.
    if (music_settled_ || elsewhere_ || in_background_ || --music_check_frames_ > 0) return;
    music_check_frames_ = kMusicCheckFrames;
    bool all = true;
    for (std::string_view track : AssetCatalog::kMusic) {
        std::error_code ec;
        all = all &&
              std::filesystem::exists(engine::FileUtils::assetRoot() / storedSoundFile(track), ec);
    }
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == nullptr || scene->isTransition() || scene->getName() == "GameLaunchLayer" ||
        GameLaunchLayer::isLoadingAudio())
        return;
    if (!GameData::getIsBgm() || MySound::getAudioId() != SoundPlayer::kInvalidAudioId) {
        music_settled_ = all;
        return;
    }
    const int track = scene->getName() == "MyGame" ? MySound::getBgmNum() : 0;
    std::error_code ec;
    if (!std::filesystem::exists(
            engine::FileUtils::assetRoot() / storedSoundFile(AssetCatalog::kMusic[track]), ec))
        return;
    MySound::playBgm(track);
}

void WebHost::frameCallback(void* host) {
    static_cast<WebHost*>(host)->frame();
}

int WebHost::visibilityCallback(int, const void* event, void* host) {
    auto* self = static_cast<WebHost*>(host);
    // Acted on at once: a hidden page gets no more animation frames to do it in.
    if (static_cast<const EmscriptenVisibilityChangeEvent*>(event)->hidden)
        self->enterBackground();
    else
        self->enterForeground();
    return 0;
}

void WebHost::frame() {
    // A tab whose game another tab took runs nothing more (it reloads to take it back).
    if (elsewhere_) return;
    const double started = emscripten_get_now();
    engine::Director& director = engine::Director::getInstance();
    if (waiting_ == Waiting::ToStart) {
        if (!WebPage::bundleArrived(kLaunchBundle)) return;
        waiting_ = Waiting::Nothing;
        if (!launch()) {
            emscripten_cancel_main_loop();
            if (failed_) failed_();
            return;
        }
    }
    pumpEvents();
    if (waiting_ == Waiting::LaunchFiles) {
        if (!WebPage::bundleArrived(kLaunchBundle)) {
            drawOnly();
            reportFirstFrame();
            return;
        }
        // The time spent waiting is no frame interval.
        waiting_ = Waiting::Nothing;
        director.getClock().resetFrameDelta();
    }
    if (director.isAnimating()) {
        director.mainLoopStep();
        reportFirstFrame();
    }
    reportSceneChange();
    playMusicThatArrived();
    const double finished = emscripten_get_now();
    frame_times_.add(started - last_frame_start_, finished - started);
    last_frame_start_ = started;
}

void WebHost::touchBegan(float x, float y) {
    engine::Director& director = engine::Director::getInstance();
    director.getEventDispatcher().touchBegan(0, director.convertToDesign({x, y}));
}

void WebHost::touchMoved(float x, float y) {
    engine::Director& director = engine::Director::getInstance();
    director.getEventDispatcher().touchMoved(0, director.convertToDesign({x, y}));
}

void WebHost::touchEnded(float x, float y) {
    engine::Director& director = engine::Director::getInstance();
    director.getEventDispatcher().touchEnded(0, director.convertToDesign({x, y}));
}

void WebHost::pumpEvents() {
    engine::Director& director = engine::Director::getInstance();
    int width = 0, height = 0;
    SDL_GetWindowSize(view_->window(), &width, &height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            // A page resized or a phone turned: the scenes stay laid out for the shape the
            // page opened with, and their picture is fitted whole into the new canvas, centred,
            // with bars beside it; touches follow it there.
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    director.resizeFrame(static_cast<float>(event.window.data1),
                                         static_cast<float>(event.window.data2));
                break;
            // A touch: the first finger down is the game's; the others are ignored until it
            // lifts, as on the phone.
            case SDL_FINGERDOWN:
                if (!finger_down_ && !in_background_ && waiting_ == Waiting::Nothing) {
                    finger_down_ = true;
                    finger_is_mouse_ = false;
                    finger_id_ = event.tfinger.fingerId;
                    touchBegan(event.tfinger.x * width, event.tfinger.y * height);
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_down_ && !finger_is_mouse_ && event.tfinger.fingerId == finger_id_)
                    touchMoved(event.tfinger.x * width, event.tfinger.y * height);
                break;
            case SDL_FINGERUP:
                if (finger_down_ && !finger_is_mouse_ && event.tfinger.fingerId == finger_id_) {
                    finger_down_ = false;
                    touchEnded(event.tfinger.x * width, event.tfinger.y * height);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !finger_down_ && !in_background_ &&
                    waiting_ == Waiting::Nothing) {
                    finger_down_ = true;
                    finger_is_mouse_ = true;
                    touchBegan(static_cast<float>(event.button.x),
                               static_cast<float>(event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (finger_down_ && finger_is_mouse_)
                    touchMoved(static_cast<float>(event.motion.x),
                               static_cast<float>(event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && finger_down_ && finger_is_mouse_) {
                    finger_down_ = false;
                    touchEnded(static_cast<float>(event.button.x),
                               static_cast<float>(event.button.y));
                }
                break;
            default:
                break;
        }
    }
}

void WebHost::enterBackground() {
    if (in_background_ || app_ == nullptr) return;
    in_background_ = true;
    finger_down_ = false;  // a hidden page loses its touch
    engine::EventLog::emit("background");
    app_->applicationDidEnterBackground();
}

void WebHost::enterForeground() {
    if (!in_background_ || app_ == nullptr || elsewhere_) return;
    in_background_ = false;
    // The time spent hidden is no frame interval.
    last_frame_start_ = emscripten_get_now();
    engine::EventLog::emit("foreground");
    app_->applicationWillEnterForeground();
}

void WebHost::reportFirstFrame() {
    // How long a visitor waits for a picture is measured up to this line.
    if (first_frame_reported_ || renderer_ == nullptr) return;
    first_frame_reported_ = true;
    engine::EventLog::emit("first-frame");
}

void WebHost::reportSceneChange() {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (scene == last_scene_ || scene == nullptr || scene->isTransition()) return;
    last_scene_ = scene;
    engine::EventLog::emit("scene " +
                           (scene->getName().empty() ? std::string("unnamed") : scene->getName()));
}
