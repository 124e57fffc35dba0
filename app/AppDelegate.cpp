#include "app/AppDelegate.h"

#include <filesystem>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/board/GameServices.h"
#include "core/board/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/render/Renderer.h"
#include "menus/GameLaunchLayer.h"
#include "menus/MenuExits.h"
#include "state/GameData.h"

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    engine::AudioEngine::end();
}

void AppDelegate::applicationWillCreateView() {
    // The launch's splash is decoded while the view is made; a direct start shows a board.
    if (start_mode_ == 0) GameLaunchLayer::prefetchSplash();
}

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

void AppDelegate::startAtLevel(int mode, int level) {
    start_mode_ = mode;
    start_level_ = level;
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    director.setDesignResolutionSize(1080, 1920);
    director.setAnimationInterval(1.0 / 60.0);
    installMenuExits();

    if (start_mode_ == 0) {
        // The ordinary start: the launch scene prepares everything itself while it shows.
        std::error_code ec;
        if (!std::filesystem::is_directory(engine::FileUtils::assetRoot(), ec)) {
            start_error_ = "asset folder not found: " + engine::FileUtils::assetRoot().string();
            engine::logError("the game cannot start: " + start_error_);
            return false;
        }
        // A folder without the game's texts is not its asset tree (--assets /): said before the
        // launch starts loading everything else from it.
        const char* texts = C::dictionaryFileFor(static_cast<int>(getCurrentLanguage()));
        if (!engine::FileUtils::fileExists(texts)) {
            start_error_ = std::string("text dictionary not found: ") +
                           (engine::FileUtils::assetRoot() / texts).string() +
                           " (is this the game's asset folder?)";
            engine::logError("the game cannot start: " + start_error_);
            return false;
        }
        auto launch = GameLaunchLayer::createScene();
        if (!launch || !C::getDictionaryError().empty()) {
            start_error_ = launch ? C::getDictionaryError() : "the launch scene could not be built";
            engine::logError("the game cannot start: " + start_error_);
            return false;
        }
        director.runWithScene(std::move(launch));
        return true;
    }

    // --level: straight onto the board, everything prepared at once.
    start_error_ = prepareGameServices(engine::FileUtils::assetRoot());
    if (!start_error_.empty()) {
        engine::logError("the game cannot start: " + start_error_);
        return false;
    }
    const int mode = start_mode_, level = start_level_;
    auto scene = directLevelScene(mode, level, &start_error_);
    if (!scene) {
        engine::logError("the game cannot start: " + start_error_);
        return false;
    }
    director.runWithScene(scene);
    queueLaterArt();
    // The first level's tutorial clips before any move: the driver's set-up for clipping is
    // built in the quiet frames before it shows, as the launch does on an ordinary start.
    if (engine::Renderer* renderer = director.getRenderer()) renderer->prepareClipping();
    return true;
}

void AppDelegate::queueLaterArt() {
    // The launch would have brought these in; straight onto a board they would otherwise be
    // decoded on the main thread the first time a tutorial, the finish box or a dialog shows.
    // Queued in the format they would be loaded in then, so that they look the same; should
    // one be needed before it arrives, it is loaded then as before and the cached one wins.
    static constexpr std::string_view kLaterArt[] = {
        AssetCatalog::kBigBox,    AssetCatalog::kShield,      AssetCatalog::kSmallBox,
        AssetCatalog::kHelpBox,   AssetCatalog::kSwitchMask,  AssetCatalog::kSwitchOn,
        AssetCatalog::kSwitchOff, AssetCatalog::kSwitchThumb,
    };
    // Once decoded they go up to the GPU a band of rows a frame, so the frame that first
    // shows one does not upload it whole either.
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    for (std::string_view image : kLaterArt) {
        if (cache.getTextureForKey(image)) continue;
        cache.addImageAsync(image, [key = std::string(image)](engine::Texture2D* texture) {
            engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
            if (texture == nullptr || renderer == nullptr) return;
            renderer->queueUpload(engine::TextureCache::getInstance().getTextureForKey(key));
        });
    }
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    // During the launch the sound belongs to its loading thread, and no music plays yet.
    if (!GameLaunchLayer::isLoadingAudio()) MySound::pauseBgm();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    // A drag that was in progress when the application was left does not stay half-done.
    if (GameData::getHaveMyGame() && MyGame::sharedGame() != nullptr)
        MyGame::sharedGame()->checkOnTouchEnded();
    if (!GameLaunchLayer::isLoadingAudio()) MySound::resumeBgm();
}
