#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/AssetCatalog.h"
#include "app/C.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/KeyValueStore.h"
#include "engine/StaticMethodBridge.h"
#include "engine/TextureCache.h"
#include "host/desktop/AutoplayDriver.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostStandIn.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"

namespace {

// The desktop runner as `tangloom --headless --fast --level M N --autoplay` starts it: the
// game's application object, the phone stand-in and the autoplay driver, on the real assets.
class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("TANGLOOM_ASSETS");
        if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "data"))
            GTEST_SKIP() << "no asset tree built";
        options_.assets_dir = assets;
        save_dir_ = std::filesystem::temp_directory_path() /
                    ("tangloom-gamerun-" + std::to_string(::getpid()));
        std::filesystem::remove_all(save_dir_);
        options_.save_dir = save_dir_.string();
        options_.headless = true;
        options_.fast = true;
    }
    void TearDown() override {
        engine::EventLog::setObserver(nullptr, nullptr);
        engine::StaticMethodBridge::setPlatform(nullptr);
        engine::Director::getInstance().reset();
        std::filesystem::remove_all(save_dir_);
    }

    // A save that holds `gold` coins, as a new run reads it.
    void saveGold(int gold) {
        std::filesystem::create_directories(save_dir_);
        engine::KeyValueStore store(save_dir_ / "store.txt");
        store.setInt("gold", gold);
        ASSERT_TRUE(store.flush());
    }

    // Runs the game and returns its event lines; `failure` receives why the autoplay stopped
    // short, if it did. `meddle` runs before every frame, ahead of the hand.
    std::vector<std::string> play(int mode, int level, long frames, std::string* failure = nullptr,
                                  const std::function<void()>& meddle = {}) {
        options_.frames = frames;
        DesktopHost host(options_);
        EXPECT_TRUE(host.prepare());
        auto bridge = std::make_shared<engine::DesktopMethodBridge>();
        HostStandIn phone;
        phone.install(*bridge);
        engine::StaticMethodBridge::setPlatform(bridge);
        AppDelegate app;
        app.startAtLevel(mode, level);
        AutoplayDriver autoplay(host, "");
        struct Sink {
            std::vector<std::string> lines;
            AutoplayDriver* driver;
        } sink{{}, &autoplay};
        engine::EventLog::setObserver(
            [](std::string_view line, void* context) {
                auto* s = static_cast<Sink*>(context);
                s->lines.emplace_back(line);
                s->driver->onEvent(line);
            },
            &sink);
        host.setBeforeFrame([&] {
            if (meddle) meddle();
            return autoplay.beforeFrame();
        });
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(app.startError(), "");
        if (failure) *failure = autoplay.failure();
        return sink.lines;
    }

    HostOptions options_;
    std::filesystem::path save_dir_;
};

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Opening a level straight from the command line lands on the board, the hand solves it
// through the touch path, and the finish box leads on to the next level on the same board.
TEST_F(GameRun, DirectStartPlaysOnToTheNextLevel) {
    const auto lines = play(1, 3, 60 * 40);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "scene MyGame");
    EXPECT_TRUE(has(lines, "solved 1 3"));
    EXPECT_TRUE(has(lines, "solved 1 4"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("move 1 3 "); }));
}

// Straight onto a board, the art of the tutorials, the finish box and the dialogs is queued on
// the loaders at the start, not decoded on the main thread the first time it shows.
TEST_F(GameRun, DirectStartQueuesTheLaterArtOnTheLoaders) {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    cache.removeAllTextures();
    int frame = 0;
    bool queued = false;
    std::vector<std::string_view> missing;
    play(1, 3, 3, nullptr, [&] {
        ++frame;
        if (frame == 1) {
            queued = cache.pendingAsyncCount() > 0;
            cache.waitForAsyncLoads();  // the completions run in the next frame
        } else if (frame == 3) {
            for (std::string_view art : {AssetCatalog::kBigBox, AssetCatalog::kShield,
                                         AssetCatalog::kSmallBox, AssetCatalog::kHelpBox})
                if (!cache.getTextureForKey(art)) missing.push_back(art);
        }
    });
    EXPECT_TRUE(queued);
    EXPECT_EQ(frame, 3);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// Copy level 21 is behind the unlock dialog: the hand pays when the coins suffice and plays on;
// otherwise the run stops there at once and says why.
TEST_F(GameRun, AutoplayPaysTheUnlockWhenItCanAndOtherwiseStopsWithAReason) {
    saveGold(3170);
    std::string failure;
    auto lines = play(2, 20, 60 * 40, &failure);
    EXPECT_TRUE(has(lines, "solved 2 20"));
    EXPECT_TRUE(has(lines, "solved 2 21"));
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(GameData::getIsUnlock(2));
    // Paid once; what it earned on the way (a video) stays.
    EXPECT_EQ(GameData::getGold(), 3170 - C::kUnlockGold + GameData::getGainGold());
    TearDown();
    SetUp();

    saveGold(C::kUnlockGold - 1);
    lines = play(2, 20, 60 * 40, &failure);
    EXPECT_TRUE(has(lines, "solved 2 20"));
    EXPECT_FALSE(has(lines, "solved 2 21"));
    EXPECT_NE(failure.find(std::to_string(C::kUnlockGold)), std::string::npos) << failure;
    EXPECT_FALSE(GameData::getIsUnlock(2));
}

// From the launch scene, a --fast run is the same every time: the launch waits for its
// textures on the driven clock, so each scene starts on the same frame in every run.
TEST_F(GameRun, FastLaunchReachesTheMenusOnTheSameFramesEveryRun) {
    const auto launch = [&] {
        options_.frames = 60 * 6;
        DesktopHost host(options_);
        EXPECT_TRUE(host.prepare());
        AppDelegate app;
        struct Sink {
            std::vector<std::string> lines;  // "frame: event"
            long frame = 0;                  // frames begun so far
        } sink;
        engine::EventLog::setObserver(
            [](std::string_view line, void* context) {
                auto* s = static_cast<Sink*>(context);
                s->lines.push_back(std::to_string(s->frame) + ": " + std::string(line));
            },
            &sink);
        host.setBeforeFrame([&] {
            ++sink.frame;
            return true;
        });
        EXPECT_EQ(host.run(app), 0);
        engine::EventLog::setObserver(nullptr, nullptr);
        engine::Director::getInstance().reset();
        std::filesystem::remove_all(save_dir_);
        return sink.lines;
    };
    const std::vector<std::string> first = launch();
    const auto reached = [&](std::string_view scene) {
        return std::any_of(first.begin(), first.end(), [&](const std::string& line) {
            return line.ends_with(": scene " + std::string(scene));
        });
    };
    EXPECT_TRUE(reached("Intro")) << ::testing::PrintToString(first);
    EXPECT_TRUE(reached("GameStartLayer")) << ::testing::PrintToString(first);
    EXPECT_EQ(launch(), first);
}

// A hand that can do nothing for a minute of game time (here a shield that never lifts lies
// over the board) is stuck: the run stops as a failure and says why.
TEST_F(GameRun, AutoplayStuckForAMinuteStopsAsAFailure) {
    bool shielded = false;
    std::string failure;
    const auto lines = play(1, 3, 60 * 80, &failure, [&shielded] {
        MyGame* game = MyGame::sharedGame();
        if (shielded || !game || !game->isRunning()) return;
        shielded = game->addChild(LayerShield::create(), 100) != nullptr;
    });
    EXPECT_TRUE(shielded);
    EXPECT_FALSE(has(lines, "solved 1 3"));
    EXPECT_NE(failure.find("minute"), std::string::npos) << failure;
}

// A window of any shape starts the level laid out for it, and the hand still solves it through
// the touch path: a tall odd phone, a tablet and a landscape desktop window.
TEST_F(GameRun, AnyWindowSizeStartsAndPlays) {
    for (const auto& [w, h] : {std::pair{443, 960}, std::pair{768, 1024}, std::pair{900, 500}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        options_.window_width = w;
        options_.window_height = h;
        const auto lines = play(1, 3, 60 * 20);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "scene MyGame");
        EXPECT_TRUE(has(lines, "solved 1 3"));
        engine::Director::getInstance().reset();
    }
}

TEST_F(GameRun, ALevelThatDoesNotExistIsRefusedWithAReason) {
    options_.frames = 10;
    DesktopHost host(options_);
    ASSERT_TRUE(host.prepare());
    AppDelegate app;
    app.startAtLevel(1, 500);
    EXPECT_NE(host.run(app), 0);
    EXPECT_NE(app.startError().find("500"), std::string::npos) << app.startError();
}

}  // namespace
