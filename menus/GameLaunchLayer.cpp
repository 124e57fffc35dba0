#include "menus/GameLaunchLayer.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/BoardGrid.h"
#include "core/LevelData.h"
#include "core/PullRulesCache.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionCrossFade.h"
#include "engine/actions/Actions.h"
#include "engine/render/CrossFadePainter.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterCache.h"
#include "menus/GameStartLayer.h"
#include "state/GameData.h"

namespace {

using engine::PixelFormat;
using A = AssetCatalog;

constexpr std::string_view kStartGameKey = "startGame";
constexpr std::string_view kPrepareFadeKey = "prepareCrossFade";
constexpr int kSheetArrival = 18;  // the first sheet texture's place in the queue
// The splash background is opaque: sixteen bits without alpha, like the other backgrounds,
// halve what the first frame uploads.
constexpr PixelFormat kSplashFormat = PixelFormat::RGB565;

// The mode whose background and logo the intro shows: the saved one, or the first.
int introMode() {
    const int mode = GameData::getMode();
    return mode < 1 || mode > 3 ? 1 : mode;
}

}  // namespace

const std::array<GameLaunchLayer::QueuedImage, 20>& GameLaunchLayer::queuedImages() {
    // Opaque backgrounds need no alpha; only the shield and the goal box keep 32 bits.
    static const std::array<QueuedImage, 20> images = {{
        {A::kBackgrounds[0], PixelFormat::RGB565},
        {A::kBackgrounds[1], PixelFormat::RGB565},
        {A::kBackgrounds[2], PixelFormat::RGB565},
        {A::kBlurBackgrounds[0], PixelFormat::RGB565},
        {A::kBlurBackgrounds[1], PixelFormat::RGB565},
        {A::kBlurBackgrounds[2], PixelFormat::RGB565},
        {A::kShield, PixelFormat::RGBA8888},
        {A::kGoalBox, PixelFormat::RGBA8888},
        {A::kAboutPanel, PixelFormat::RGBA4444},
        {A::kBigBox, PixelFormat::RGBA4444},
        {A::kSmallBox, PixelFormat::RGBA4444},
        {A::kCard, PixelFormat::RGBA4444},
        {A::kHelpBox, PixelFormat::RGBA4444},
        {A::kSwitchMask, PixelFormat::RGBA4444},
        {A::kSwitchOn, PixelFormat::RGBA4444},
        {A::kSwitchOff, PixelFormat::RGBA4444},
        {A::kSwitchThumb, PixelFormat::RGBA4444},
        {A::kSheetTextures[0], PixelFormat::RGBA4444},
        {A::kSheetTextures[1], PixelFormat::RGBA4444},
        {A::kSheetTextures[2], PixelFormat::RGBA4444},
    }};
    return images;
}

void GameLaunchLayer::prefetchSplash() {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.prefetch(A::kLaunchBackground, kSplashFormat);
    cache.prefetch(A::kLaunchLogo, cache.getDefaultPixelFormat());
}

std::shared_ptr<engine::Scene> GameLaunchLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("GameLaunchLayer");
    if (!scene->addChild(GameLaunchLayer::create())) return nullptr;
    return scene;
}

std::shared_ptr<GameLaunchLayer> GameLaunchLayer::create() {
    auto layer = std::make_shared<GameLaunchLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

GameLaunchLayer::~GameLaunchLayer() {
    // A launch torn down before its exit (a test, a host shutting down) must not leave the
    // worker running against a destroyed layer.
    if (loadingThread && loadingThread->joinable()) {
        loadingThread->join();
        --loadersRunning;
    }
    stopHoldingArrivals();
}

bool GameLaunchLayer::init() {
    C::initC();
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;

    engine::TextureCache& cache = engine::TextureCache::getInstance();
    const PixelFormat format = cache.getDefaultPixelFormat();
    cache.setDefaultPixelFormat(kSplashFormat);
    auto splash = engine::Sprite::create(A::kLaunchBackground);
    cache.setDefaultPixelFormat(format);
    if (auto background = std::move(splash)) {
        C::fitBackground(background.get());
        background->setPosition(w * 0.5f, h * 0.5f);
        addChild(std::move(background));
    }
    if (auto logo = engine::Sprite::create(A::kLaunchLogo)) {
        logo->setPosition(w * 0.5f, h * 0.56f);
        addChild(std::move(logo));
    }
    prepareSplash();
    loadedCount = 0;
    GameData::initData();
    startLabels = GameStartLayer::labelsAhead();
    preloadImages();
    ++loadersRunning;
    loadingThread = std::make_unique<engine::WorkerThread>([this] { loadingAudioAndData(); });
    return true;
}

void GameLaunchLayer::prepareSplash() {
    // The splash is the first frame's whole picture: it goes up, and the driver sets up its
    // draws, before that frame.
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (renderer == nullptr) return;
    for (const auto& child : getChildren()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
            sprite != nullptr && sprite->getTexture() != nullptr) {
            renderer->prepare(*sprite->getTexture());
        }
    }
    // The splash stands still for a second or more: its frames have the driver build every
    // drawing state the game uses, a slice a frame, so that no later screen's first frame does.
    renderer->prepareStates();
}

void GameLaunchLayer::loadingAudioAndData() {
    MySound::initSound();
    LevelData::initData(LevelData::levelFilePath(engine::FileUtils::assetRoot().string()));
    engine::AudioEngine::releaseThreadState();
    // The start scene's texts, so that its first frames only upload them.
    engine::TextRasterCache::getInstance().prepare(startLabels);
}

void GameLaunchLayer::preloadImages() {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    engine::Director& director = engine::Director::getInstance();
    // On the driven clock frames do not wait for the wall clock, so a load that takes real time
    // would end on a different frame in every run. The completions are held from before the
    // first request, and the second frame waits for the decoding before it does anything else:
    // the first frame shows the splash at once, and the arrivals come in the third frame in
    // every run, however early or late each image was decoded.
    holdingArrivals = director.getClock().isDriven();
    if (holdingArrivals) cache.holdCompletions();
    savedPixelFormat = PixelFormat::RGBA4444;
    cache.setDefaultPixelFormat(savedPixelFormat);
    // The completion may come after the layer is gone (a launch torn down early): it then
    // does nothing.
    engine::Handle<GameLaunchLayer> self(this);
    for (const QueuedImage& image : queuedImages()) {
        cache.setDefaultPixelFormat(image.format == PixelFormat::RGBA4444 ? savedPixelFormat
                                                                          : image.format);
        cache.addImageAsync(image.file, [self](engine::Texture2D* texture) {
            if (GameLaunchLayer* layer = self.get()) layer->loadingTextureCallBack(texture);
        });
    }
    // Everything the game loads later is interface art.
    cache.setDefaultPixelFormat(savedPixelFormat);
    if (holdingArrivals) {
        // Posted work runs at the start of a frame, and work it posts in the next one.
        director.performInMainThread([] {
            engine::Director::getInstance().performInMainThread(
                [] { engine::TextureCache::getInstance().waitForAsyncLoads(); });
        });
    }
}

void GameLaunchLayer::stopHoldingArrivals() {
    // A launch left before its second frame (a test, a shutdown) must not keep later loads
    // waiting for a wait that will not come.
    if (!holdingArrivals) return;
    holdingArrivals = false;
    engine::TextureCache::getInstance().stopHolding();
}

void GameLaunchLayer::loadingTextureCallBack(engine::Texture2D* texture) {
    holdingArrivals = false;  // an arrival means the hold has ended
    ++loadedCount;
    if (texture != nullptr && loadedCount <= static_cast<int>(queuedImages().size()) &&
        queuedImages()[loadedCount - 1].file == A::kCard) {
        // The board's points sit on the card's grid: its rule tables can be built now, on a
        // worker, instead of in the first board's first frame.
        PullRulesCache::prepare(BoardGrid::forCard(static_cast<float>(texture->width()),
                                                   static_cast<float>(texture->height()))
                                    .positions());
    }
    const int sheet = loadedCount - kSheetArrival;
    if (sheet >= 0 && sheet < static_cast<int>(A::kSheets.size())) {
        if (texture == nullptr || !engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(
                                      A::kSheets[sheet], texture)) {
            engine::logError("GameLaunchLayer: sprite sheet " + std::string(A::kSheets[sheet]) +
                             " could not be added; its frames will be missing");
        }
    }
    if (loadedCount == static_cast<int>(queuedImages().size())) {
        // What the driver needs for the start scene's swipe hint and the first level's
        // tutorial, which clip before any move is made, is among the states the splash's
        // frames prepare.
        uploadAhead();
        // Halfway to the cross-fade, in a frame that has little else to do.
        scheduleOnce([this](float) { prepareCrossFade(); }, kIntroDelay * 0.5f,
                     std::string(kPrepareFadeKey));
        startScheduled = true;
        scheduleOnce([this](float dt) { startGame(dt); }, kIntroDelay, std::string(kStartGameKey));
    }
}

void GameLaunchLayer::uploadAhead() {
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (renderer == nullptr) return;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // The renderer sends them a band of rows a frame, so the splash, the cross-fade and the
    // intro go on smoothly meanwhile, and the start scene and the boards then draw textures the
    // GPU already holds. The intro's background and its logo's sheet go first: they are drawn
    // a second from now, the rest only after the intro.
    const int mode = introMode();
    renderer->queueUpload(cache.getTextureForKey(A::kBackgrounds[mode - 1]));
    if (const auto logo =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(A::kLogos[mode - 1])) {
        renderer->queueUpload(logo->getTexture());
    }
    for (const QueuedImage& image : queuedImages()) {
        renderer->queueUpload(cache.getTextureForKey(image.file));
    }
}

void GameLaunchLayer::prepareCrossFade() {
    if (engine::Renderer* renderer = engine::Director::getInstance().getRenderer()) {
        engine::prepareCrossFade(*renderer);
    }
}

void GameLaunchLayer::startGame(float) {
    startScheduled = false;
    const engine::Size size = C::getSize();
    const float w = size.width, h = size.height;
    const int mode = introMode();

    auto scene = engine::Scene::create();
    scene->setName("Intro");
    engine::Layer* layer = scene->addChild(engine::Layer::create());
    if (layer == nullptr) return;

    engine::Sprite* background = layer->addChild(engine::Sprite::create(A::kBackgrounds[mode - 1]));
    engine::Sprite* logo =
        layer->addChild(engine::Sprite::createWithSpriteFrameName(A::kLogos[mode - 1]));
    if (background) {
        C::fitBackground(background);
        background->setPosition(w * 0.5f, h * 0.5f);
    }
    if (logo) {
        logo->setPosition(w * 0.5f, h * 0.56f);
        logo->setOpacity(0);
        logo->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::Spawn::create(engine::FadeIn::create(1.0f), engine::DelayTime::create(3.0f)),
            engine::EaseExponentialOut::create(engine::MoveTo::create(1.0f, {w * 0.5f, 2 * h}))));
    }
    // The hand-over runs on the background, or on the layer when the picture is missing, so
    // that the intro always ends.
    engine::Node* timer = background ? static_cast<engine::Node*>(background) : layer;
    timer->runAction(engine::Sequence::create(
        engine::DelayTime::create(kIntroLength), engine::CallFunc::create([] {
            if (auto start = GameStartLayer::createScene())
                engine::Director::getInstance().replaceScene(std::move(start));
        })));
    introScene = engine::Handle<engine::Scene>(scene);
    introBackground = engine::Handle<engine::Sprite>(background);
    engine::Director::getInstance().replaceScene(engine::TransitionCrossFade::create(0.3f, scene));
}

void GameLaunchLayer::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    finishLoading();
}

void GameLaunchLayer::finishLoading() {
    if (!loadingThread) return;
    waitingForLoader = true;
    if (loadingThread->joinable()) loadingThread->join();
    loadingThread.reset();
    --loadersRunning;
    waitingForLoader = false;
    if (!LevelData::isLoaded()) {
        showLoadError();
        return;
    }
    MySound::playBgm(0);
}

void GameLaunchLayer::showLoadError() {
    const std::string why = LevelData::getLoadError();
    engine::logError("GameLaunchLayer: the levels could not be loaded: " + why);
    // Without levels there is nothing to play: the intro stays, with the reason on it, rather
    // than leading to menus whose every level would fail.
    std::shared_ptr<engine::Scene> scene = introScene.lock();
    if (!scene) return;
    if (engine::Sprite* background = introBackground.get()) background->stopAllActions();
    for (const auto& child : scene->getChildren()) child->stopAllActions();
    const engine::Size size = C::getSize();
    if (auto shade = engine::LayerColor::create({0, 0, 0, 170}))
        scene->addChild(std::move(shade), 5);
    auto label =
        engine::Label::createWithTTF("The levels could not be loaded.\n\n" + why, A::kFont, 40,
                                     {size.width * 0.86f, 0}, engine::TextHAlignment::Center);
    if (label) {
        label->setTextColor({255, 255, 255, 255});
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        scene->addChild(std::move(label), 6);
    }
}

void GameLaunchLayer::onExit() {
    engine::Layer::onExit();
    // Left without a cross-fade (a test, a shutdown): the worker still has to be done with.
    finishLoading();
    stopHoldingArrivals();
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.removeTextureForKey(A::kLaunchBackground);
    cache.removeTextureForKey(A::kLaunchLogo);
    unschedule(kPrepareFadeKey);
    if (startScheduled) {
        unschedule(kStartGameKey);
        startScheduled = false;
    }
}
