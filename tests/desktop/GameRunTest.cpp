#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/StaticMethodBridge.h"
#include "host/desktop/AutoplayDriver.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostStandIn.h"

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

    // Runs the game and returns its event lines.
    std::vector<std::string> play(int mode, int level, long frames) {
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
        host.setBeforeFrame([&] { return autoplay.beforeFrame(); });
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(app.startError(), "");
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
