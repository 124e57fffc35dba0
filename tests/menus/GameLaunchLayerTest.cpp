// The launch scene on the driven clock: the twenty textures and their formats, the sheets, the
// intro a second after the last texture, the saved mode's art, the worker joined before the
// menu music, the launch images dropped, the start scene after the intro, and the launch
// surviving a missing image or a broken level file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/AppDelegate.h"
#include "app/AssetCatalog.h"
#include "audio/MySound.h"
#include "core/LevelData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "menus/GameLaunchLayer.h"
#include "state/GameData.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::PixelFormat;

namespace {

fs::path assetRoot() {
    const char* root = std::getenv("TANGLOOM_ASSETS");
    return root ? fs::path(root) : fs::path("assets");
}

// A sound player whose start-up waits until the test opens the gate: a slow loading thread.
class GatedSoundPlayer : public RecordingSoundPlayer {
public:
    void init() override {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
        RecordingSoundPlayer::init();
    }
    void openGate() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }

private:
    std::mutex mutex;                // guards open
    std::condition_variable opened;  // wakes init
    bool open = false;               // init may go on
};

class GameLaunchLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        save = testsupport::tempDir() / ("launch_" + std::to_string(++counter));
        fs::remove_all(save);
        fs::create_directories(save);
        engine::FileUtils::setWritablePath(save);
        engine::FileUtils::setAssetRoot(assetRoot());
        engine::TextureCache::getInstance().removeAllTextures();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        sound = std::make_shared<RecordingSoundPlayer>();
    }
    void TearDown() override {
        // The launch (and its worker) ends before the player it talks to goes.
        engine::Director::getInstance().reset();
        MySound::setPlayer(nullptr);
        engine::FileUtils::setAssetRoot(assetRoot());
        std::error_code ec;
        fs::remove_all(save, ec);
    }

    // Runs a new launch scene; its layer.
    GameLaunchLayer* launch() {
        MySound::setPlayer(sound);
        auto scene = GameLaunchLayer::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        auto* layer = dynamic_cast<GameLaunchLayer*>(scene->getChildren().front().get());
        engine::Director::getInstance().replaceScene(scene);
        director.step();
        return layer;
    }
    // Lets every queued image be decoded, then delivers the completions in one frame.
    void arriveAll() {
        engine::TextureCache::getInstance().waitForAsyncLoads();
        director.step();
    }
    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }
    static std::string runningName() { return running() ? running()->getName() : ""; }
    // The scene on screen, or the one coming in while a transition runs.
    static engine::Scene* shown() {
        engine::Scene* scene = running();
        if (scene && scene->isTransition())
            return static_cast<engine::TransitionScene*>(scene)->getInScene();
        return scene;
    }
    // Steps until the running scene is named `name`; the frames it took, or -1.
    int stepUntil(std::string_view name, int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (runningName() == name) return i;
            director.step();
        }
        return -1;
    }
    int menuMusicPlays() const {
        int n = 0;
        for (const auto& call : sound->only("play")) n += call.file == AssetCatalog::kMusic[0];
        return n;
    }
    // An asset tree of links to the real one, so a test can break one file of it.
    fs::path linkedAssets() {
        const fs::path copy = save / "assets";
        const fs::path from = fs::absolute(assetRoot());
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            const fs::path to = copy / fs::relative(entry.path(), from);
            if (entry.is_directory())
                fs::create_directories(to);
            else
                fs::create_symlink(entry.path(), to);
        }
        engine::FileUtils::setAssetRoot(copy);
        return copy;
    }

    static inline int counter = 0;
    fs::path save;                                // this test's save folder
    std::shared_ptr<RecordingSoundPlayer> sound;  // what was played
    testsupport::DrivenDirector director;         // driven clock
};

TEST_F(GameLaunchLayerTest, QueuesTwentyImagesEachInItsFormatAndAddsTheSheets) {
    GameLaunchLayer* layer = launch();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(runningName(), "GameLaunchLayer");
    arriveAll();
    EXPECT_EQ(layer->getLoadedCount(), 20);

    struct Expected {
        std::string_view file;  // image
        PixelFormat format;     // how it must be packed
    };
    const Expected expected[] = {
        {"textures/background_1.png", PixelFormat::RGB565},
        {"textures/background_3.png", PixelFormat::RGB565},
        {"textures/blur_background_2.png", PixelFormat::RGB565},
        {"textures/shield.png", PixelFormat::RGBA8888},
        {"textures/box.png", PixelFormat::RGBA8888},
        {"textures/aboutlayer_panel.png", PixelFormat::RGBA4444},
        {"textures/switch_mask.png", PixelFormat::RGBA4444},
        {"textures/switch_thumb.png", PixelFormat::RGBA4444},
        {"textures/t1.png", PixelFormat::RGBA4444},
        {"textures/t3.png", PixelFormat::RGBA4444},
    };
    for (const Expected& e : expected) {
        auto texture = engine::TextureCache::getInstance().getTextureForKey(e.file);
        ASSERT_NE(texture, nullptr) << e.file;
        EXPECT_EQ(texture->pixelFormat(), e.format) << e.file;
    }
    for (const auto& image : GameLaunchLayer::queuedImages())
        EXPECT_NE(engine::TextureCache::getInstance().getTextureForKey(image.file), nullptr)
            << image.file;
    // Everything loaded later is interface art.
    EXPECT_EQ(engine::TextureCache::getInstance().getDefaultPixelFormat(), PixelFormat::RGBA4444);
    // Frames of all three sheets, each on its own texture.
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (std::string_view frame :
         {"logo_1.png", "illustration_2.png", "about_button_a.png", "hand.png", "copy_right.png"})
        EXPECT_TRUE(frames.hasSpriteFrame(frame)) << frame;
}

TEST_F(GameLaunchLayerTest, IntroStartsExactlyOneSecondAfterTheLastTexture) {
    launch();
    arriveAll();
    // However fast the images came, the splash stays a full second.
    director.step(58);
    EXPECT_EQ(runningName(), "GameLaunchLayer");
    EXPECT_FALSE(running()->isTransition());
    director.step(2);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->getName(), "Intro");
    EXPECT_TRUE(running()->isTransition());  // the 0.3 s cross-fade
    EXPECT_NEAR(stepUntil("Intro", 30), 18, 1);
}

// A file the decoder can only read once the test has opened the gate: an image whose decoding
// ends late, at a moment the test chooses (a pipe a feeder writes the real image into). Gone
// before anything read it, it lets the feeder go without writing.
class LateImage {
public:
    LateImage(const fs::path& at, const fs::path& real) : path(at) {
        fs::remove(path);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        std::ifstream in(real, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        feeder = std::thread([this] {
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);  // a reader gone early: EPIPE
            {
                std::unique_lock lock(mutex);
                opened.wait(lock, [this] { return open; });
            }
            const int fd = ::open(path.c_str(), O_WRONLY);  // waits for a reader
            if (fd < 0) return;
            if (!abandoned) {
                for (std::size_t done = 0; done < bytes.size();) {
                    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                    if (n <= 0) break;
                    done += static_cast<std::size_t>(n);
                }
            }
            ::close(fd);
        });
    }
    ~LateImage() {
        {
            std::lock_guard lock(mutex);
            abandoned = open == false;
        }
        openGate();
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);  // frees a waiting feeder
        feeder.join();
        if (reader >= 0) ::close(reader);
    }
    void openGate() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }

private:
    fs::path path;                       // the pipe the decoder reads
    std::string bytes;                   // the real image
    std::mutex mutex;                    // guards open
    std::condition_variable opened;      // wakes the feeder
    bool open = false;                   // the feeder may write
    std::atomic<bool> abandoned{false};  // the gate never opened: nothing to write
    std::thread feeder;                  // writes the image into the pipe
};

// On the driven clock the first frame shows the splash without waiting for the images, and the
// twenty arrivals all come in the third frame, whether the loaders were done before the first
// frame or one image was still being read after it.
TEST_F(GameLaunchLayerTest, TheArrivalsComeInTheThirdFrameHoweverLongTheDecodingTakes) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "one image decoded late" : "all decoded before the first frame");
        std::unique_ptr<LateImage> lateImage;
        if (late) {
            const fs::path assets = linkedAssets();
            const std::string_view middle = GameLaunchLayer::queuedImages()[10].file;
            lateImage = std::make_unique<LateImage>(assets / middle, assetRoot() / middle);
        }
        MySound::setPlayer(sound);
        auto scene = GameLaunchLayer::createScene();
        ASSERT_NE(scene, nullptr);
        auto* layer = dynamic_cast<GameLaunchLayer*>(scene->getChildren().front().get());
        engine::Director::getInstance().replaceScene(scene);
        if (!late) engine::TextureCache::getInstance().waitForDecoding();
        std::vector<int> loaded;  // arrivals so far after each frame
        for (int frame = 1; frame <= 4; ++frame) {
            director.step();
            loaded.push_back(layer->getLoadedCount());
            if (frame == 1 && lateImage) lateImage->openGate();
        }
        EXPECT_EQ(loaded, (std::vector<int>{0, 0, 20, 20}));
        lateImage.reset();
        TearDown();
        SetUp();
    }
}

// The launch's textures go up a band a frame within the renderer's budget, so that the
// splash, the cross-fade and the intro stay smooth: the intro's background and logo sheet are
// up before the cross-fade to it starts, and everything before the intro hands over to the
// start scene, so that the start scene and the first board upload nothing of them.
TEST_F(GameLaunchLayerTest, TheLaunchTexturesGoUpInBandsTheIntrosFirstAllBeforeTheStartScene) {
    TL_REQUIRE_GL(gl);
    engine::Renderer& renderer = gl->renderer();
    engine::Director::getInstance().setRenderer(&renderer);
    GameData::initData();
    GameData::setMode(2);
    launch();
    arriveAll();
    auto pending = [](const std::shared_ptr<engine::Texture2D>& texture) {
        return texture && (!texture->isUploaded() || texture->hasPendingPixels());
    };
    auto pendingLaunchTextures = [&] {
        int n = 0;
        for (const auto& image : GameLaunchLayer::queuedImages())
            n += pending(engine::TextureCache::getInstance().getTextureForKey(image.file));
        return n;
    };
    EXPECT_GE(pendingLaunchTextures(), 19);
    int frames = 0;
    for (; frames < 58; ++frames) {
        director.step();
        EXPECT_LE(renderer.lastFrameStats().uploadedBytes, renderer.uploadBudget()) << frames;
    }
    ASSERT_FALSE(running()->isTransition());
    EXPECT_FALSE(
        pending(engine::TextureCache::getInstance().getTextureForKey("textures/background_2.png")));
    EXPECT_FALSE(pending(
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName("logo_2.png")->getTexture()));
    EXPECT_GT(pendingLaunchTextures(), 0) << "not everything in one go";
    while (runningName() != "GameStartLayer" && frames < 600) {
        EXPECT_LE(renderer.lastFrameStats().uploadedBytes, renderer.uploadBudget()) << frames;
        if (runningName() == "Intro" && pendingLaunchTextures() == 0) break;
        director.step();
        ++frames;
    }
    EXPECT_EQ(runningName(), "Intro");
    EXPECT_EQ(pendingLaunchTextures(), 0);
    engine::Director::getInstance().reset();
    engine::Director::getInstance().setRenderer(nullptr);
}

// The splash's frames have the driver build every drawing state the game uses, one state a
// frame at most (each is a compile of its own on a driver that builds them on first use), and
// all of them before the cross-fade: the intro and every screen after it then build none.
TEST_F(GameLaunchLayerTest, TheSplashPreparesTheDrawingStatesOneAFrameAllBeforeTheCrossFade) {
    TL_REQUIRE_GL(gl);
    // A renderer of its own: the states are prepared once per renderer.
    const std::unique_ptr<engine::Renderer> renderer = engine::Renderer::create(gl->view());
    ASSERT_NE(renderer, nullptr);
    engine::Director::getInstance().setRenderer(renderer.get());
    launch();
    const int states = renderer->statesToPrepare();
    EXPECT_GT(states, 0);
    arriveAll();
    int left = renderer->statesToPrepare(), frames = 1;
    while (!running()->isTransition() && frames < 600) {
        director.step();
        ++frames;
        EXPECT_GE(renderer->statesToPrepare(), left - 1) << "frame " << frames;
        left = renderer->statesToPrepare();
    }
    ASSERT_TRUE(running()->isTransition());
    EXPECT_EQ(renderer->statesToPrepare(), 0);
    engine::Director::getInstance().reset();
    engine::Director::getInstance().setRenderer(nullptr);
}

TEST_F(GameLaunchLayerTest, IntroShowsTheSavedModesBackgroundAndLogo) {
    struct Case {
        int mode;                  // saved mode
        std::string_view picture;  // its background file
        std::string_view logo;     // its logo frame
    };
    for (const Case c : {Case{1, "textures/background_1.png", "logo_1.png"},
                         Case{2, "textures/background_2.png", "logo_2.png"},
                         Case{3, "textures/background_3.png", "logo_3.png"}}) {
        SCOPED_TRACE(c.mode);
        engine::FileUtils::setWritablePath(save / std::to_string(c.mode));
        fs::create_directories(save / std::to_string(c.mode));
        GameData::initData();
        GameData::setMode(c.mode);
        launch();
        arriveAll();
        ASSERT_GE(stepUntil("Intro", 120), 0);
        engine::Node* layer = running()->getChildren().front().get();
        ASSERT_EQ(layer->getChildrenCount(), 2u);
        auto* background = dynamic_cast<engine::Sprite*>(layer->getChildren()[0].get());
        auto* logo = dynamic_cast<engine::Sprite*>(layer->getChildren()[1].get());
        ASSERT_TRUE(background && logo);
        EXPECT_EQ(background->getTexture(),
                  engine::TextureCache::getInstance().getTextureForKey(c.picture).get());
        EXPECT_EQ(logo->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().getSpriteFrameByName(c.logo));
        engine::Director::getInstance().reset();
    }
}

TEST_F(GameLaunchLayerTest, LogoFadesInHoldsAndFliesOffTheTop) {
    launch();
    arriveAll();
    ASSERT_GE(stepUntil("Intro", 120), 0);
    // The intro began 18 frames (the cross-fade) ago.
    engine::Node* layer = running()->getChildren().front().get();
    auto* logo = dynamic_cast<engine::Sprite*>(layer->getChildren()[1].get());
    ASSERT_NE(logo, nullptr);
    const float h = engine::Director::getInstance().getVisibleSize().height;
    EXPECT_EQ(logo->getOpacity(), 0);  // 0.3 s: still waiting
    director.step(90 - 18);            // 1.5 s: faded in
    EXPECT_EQ(logo->getOpacity(), 255);
    director.step(115);  // 3.42 s: still resting
    EXPECT_NEAR(logo->getPositionY(), h * 0.56f, 0.5f);
    director.step(10);  // 3.58 s: on its way up
    EXPECT_GT(logo->getPositionY(), h * 0.56f + 100);
}

TEST_F(GameLaunchLayerTest, StartSceneFollowsTheIntroAfterItsTimeWithoutTransition) {
    launch();
    arriveAll();
    director.step(59);
    // The intro begins on this frame or the next (the one-second timer).
    int began = 0;
    while (!(shown() && shown()->getName() == "Intro") && began < 3) {
        director.step();
        ++began;
    }
    ASSERT_EQ(shown()->getName(), "Intro");
    // 3.66 s = 219.6 frames.
    director.step(218);
    EXPECT_EQ(runningName(), "Intro");
    director.step(2);
    EXPECT_EQ(runningName(), "GameStartLayer");
    EXPECT_FALSE(running()->isTransition());
}

TEST_F(GameLaunchLayerTest, LeavingJoinsTheWorkerStartsTheMenuMusicAndDropsTheSplashImages) {
    GameLaunchLayer* layer = launch();
    arriveAll();
    EXPECT_TRUE(layer->hasLoadingThread());
    ASSERT_GE(stepUntil("Intro", 120), 0);
    EXPECT_TRUE(LevelData::isLoaded());
    EXPECT_EQ(sound->only("init").size(), 1u);
    EXPECT_EQ(sound->only("preload").size(), 10u);
    EXPECT_EQ(menuMusicPlays(), 1);
    auto& cache = engine::TextureCache::getInstance();
    EXPECT_EQ(cache.getTextureForKey(AssetCatalog::kLaunchBackground), nullptr);
    EXPECT_EQ(cache.getTextureForKey(AssetCatalog::kLaunchLogo), nullptr);
    for (const auto& image : GameLaunchLayer::queuedImages())
        EXPECT_NE(cache.getTextureForKey(image.file), nullptr) << image.file;
}

TEST_F(GameLaunchLayerTest, SlowLoadingThreadHoldsTheExitAndTheMusicWaitsForIt) {
    auto gated = std::make_shared<GatedSoundPlayer>();
    sound = gated;
    GameLaunchLayer* layer = launch();
    ASSERT_NE(layer, nullptr);
    arriveAll();
    director.step(58);
    // The worker is stuck in the sound start-up; nothing has waited for it yet.
    EXPECT_EQ(runningName(), "GameLaunchLayer");
    EXPECT_FALSE(layer->isWaitingForLoader());

    // Opens the gate only once the main thread is blocked in the join.
    std::atomic<bool> sawWaiting{false};
    std::thread releaser([&] {
        while (!layer->isWaitingForLoader()) std::this_thread::yield();
        sawWaiting = true;
        gated->openGate();
    });
    int frames = 0;
    while (!(shown() && shown()->getName() == "Intro") && frames < 5) {
        director.step();
        ++frames;
    }
    releaser.join();
    EXPECT_TRUE(sawWaiting);
    ASSERT_EQ(shown()->getName(), "Intro");
    EXPECT_TRUE(LevelData::isLoaded());
    // The worker's calls all came before the music.
    const auto& calls = gated->calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, "init");
    std::size_t lastPreload = 0, music = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op == "preload") lastPreload = i;
        if (calls[i].op == "play" && calls[i].file == AssetCatalog::kMusic[0]) music = i;
    }
    EXPECT_GT(music, lastPreload);
}

TEST_F(GameLaunchLayerTest, GoingToTheBackgroundDuringTheLaunchLeavesTheSoundToTheWorker) {
    auto gated = std::make_shared<GatedSoundPlayer>();
    sound = gated;
    launch();
    EXPECT_TRUE(GameLaunchLayer::isLoadingAudio());
    AppDelegate app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    gated->openGate();
    arriveAll();
    ASSERT_GE(stepUntil("Intro", 120), 0);
    EXPECT_FALSE(GameLaunchLayer::isLoadingAudio());
    EXPECT_TRUE(gated->only("pause").empty());
    EXPECT_TRUE(gated->only("resume").empty());
    EXPECT_EQ(menuMusicPlays(), 1);
}

TEST_F(GameLaunchLayerTest, AnImageThatCannotBeLoadedStillCountsSoTheLaunchGoesOn) {
    const fs::path assets = linkedAssets();
    fs::remove(assets / "textures" / "card.png");
    GameLaunchLayer* layer = launch();
    arriveAll();
    EXPECT_EQ(layer->getLoadedCount(), 20);
    EXPECT_GE(stepUntil("Intro", 120), 0);
}

TEST_F(GameLaunchLayerTest, ABrokenLevelFileShowsTheReasonInsteadOfTheMenus) {
    const fs::path assets = linkedAssets();
    fs::remove(assets / "data" / "level_data.plist");
    std::ofstream(assets / "data" / "level_data.plist") << "<plist><dict><key>normal_mode</key>";
    launch();
    arriveAll();
    ASSERT_GE(stepUntil("Intro", 120), 0);
    EXPECT_FALSE(LevelData::isLoaded());
    // No music either: nothing follows.
    EXPECT_EQ(menuMusicPlays(), 0);
    director.step(300);
    EXPECT_EQ(runningName(), "Intro");
    bool reasonShown = false;
    for (const auto& child : running()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get()))
            reasonShown |= label->getString().find("level_data.plist") != std::string::npos;
    }
    EXPECT_TRUE(reasonShown);
}

}  // namespace
