#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Layer.h"
#include "engine/WorkerThread.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/TextRaster.h"

namespace engine {
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine

// The first scene: a static splash while the game gets ready. On the main thread it fills the
// shared configuration and reads the save, then queues the twenty textures the menus and levels
// use (the three sheet textures last, since the sheets are matched to them by arrival order; on
// the driven clock their completions are held and the second frame waits for them, so they
// arrive in the third frame in every run);
// one worker thread meanwhile brings up the sound, reads the level file and rasterises the
// start scene's texts. At the last texture it queues them all for the renderer to upload a
// band of rows a frame (the intro's first), and a second later cross-fades to the intro (the
// mode's background and logo), which hands over to the start scene. The worker is joined when the
// cross-fade begins, before anything else can touch sound or levels.
class GameLaunchLayer : public engine::Layer {
public:
    // One queued image and the pixel format it is packed in.
    struct QueuedImage {
        std::string_view file;       // the image, relative to the asset root
        engine::PixelFormat format;  // the default format while it is queued
    };
    // The twenty images in queue order; the last three are the sheet textures.
    static const std::array<QueuedImage, 20>& queuedImages();

    // Seconds from the last texture to the intro, and from the intro to the start scene.
    static constexpr float kIntroDelay = 1.0f;
    static constexpr float kIntroLength = 3.66f;

    // Starts decoding the splash's pictures on the loaders, in the formats the launch scene
    // asks for them in, so that it finds them ready (before the host makes its view).
    static void prefetchSplash();
    // A new scene named "GameLaunchLayer" holding one new launch layer.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GameLaunchLayer> create();
    ~GameLaunchLayer() override;

    // The worker thread's body: sound, the level file, then the start scene's texts.
    void loadingAudioAndData();
    // One queued image arrived (null when it could not be loaded; it still counts).
    void loadingTextureCallBack(engine::Texture2D* texture);
    void preloadImages();
    // Queues the launch textures for upload across the coming frames (at the last arrival).
    void uploadAhead();
    // Makes the cross-fade's offscreen picture ahead of the cross-fade to the intro.
    void prepareCrossFade();
    // Builds the intro scene and cross-fades to it.
    void startGame(float dt);

    // True while a launch's worker may still be bringing up the sound: nothing else may touch
    // the audio until it is joined (going to the background during the launch, say).
    static bool isLoadingAudio() { return loadersRunning.load() > 0; }

    void onExitTransitionDidStart() override;
    void onExit() override;

    // ---- for tests ----------------------------------------------------------------------------
    int getLoadedCount() const { return loadedCount; }
    bool hasLoadingThread() const { return loadingThread != nullptr; }
    // True from the moment the main thread starts waiting for the worker until it is done.
    bool isWaitingForLoader() const { return waitingForLoader.load(); }

private:
    bool init();
    // Uploads the splash's pictures and has the renderer draw them once, before the first frame.
    void prepareSplash();
    // Waits for the worker, then starts the menu music, or shows why the levels failed.
    void finishLoading();
    void showLoadError();
    // Ends this launch's hold on the texture completions if it is still on.
    void stopHoldingArrivals();

    static inline std::atomic<int> loadersRunning{0};  // workers started and not yet joined

    int loadedCount = 0;  // texture arrivals so far, failures included
    engine::PixelFormat savedPixelFormat = engine::PixelFormat::RGBA4444;  // for late textures
    std::vector<engine::TextLook> startLabels;            // for the worker to rasterise
    std::unique_ptr<engine::WorkerThread> loadingThread;  // the worker, until joined
    std::atomic<bool> waitingForLoader{false};            // the main thread is in the join
    bool startScheduled = false;                          // startGame is pending
    bool holdingArrivals = false;  // the cache holds the launch's completions (driven clock)
    engine::Handle<engine::Scene> introScene;        // the intro, once built
    engine::Handle<engine::Sprite> introBackground;  // runs the hand-over to the start scene
};
