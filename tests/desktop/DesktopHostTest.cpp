#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventLog.h"
#include "host/desktop/DemoApp.h"
#include "host/desktop/DesktopHost.h"
#include "support/TempDir.h"

namespace {

// Runs the demo application headless on the driven clock with `script` and returns the
// event lines it logged.
class DesktopHostRun : public ::testing::Test {
protected:
    void TearDown() override {
        engine::EventLog::setObserver(nullptr, nullptr);
        engine::Director::getInstance().reset();
    }

    std::vector<std::string> run(const std::string& script, long frames = -1,
                                 std::function<bool()> beforeFrame = {}) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("tangloom-host-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        script_path_ = dir / "script.txt";
        std::ofstream(script_path_) << script;
        HostOptions options;
        options.headless = true;
        options.fast = true;
        options.frames = frames;
        options.script_path = script_path_.string();
        options.save_dir = (dir / "save").string();
        engine::EventLog::setObserver(
            [](std::string_view line, void* seen) {
                static_cast<std::vector<std::string>*>(seen)->emplace_back(line);
            },
            &lines_);
        DesktopHost host(options);
        EXPECT_TRUE(host.prepare());
        if (beforeFrame) host.setBeforeFrame(std::move(beforeFrame));
        DemoApp app;
        EXPECT_EQ(host.run(app), 0);
        frames_run_ = host.gameFramesRun();
        return lines_;
    }

    std::filesystem::path script_path_;
    std::vector<std::string> lines_;
    std::uint64_t frames_run_ = 0;
};

TEST_F(DesktopHostRun, ScriptedTouchesArriveInDesignUnitsAfterTheSceneStarts) {
    const auto lines = run("tap 540 960\nwait 0.1\ndown 10 1900\nup 10 1900\n");
    const std::vector<std::string> expected = {"scene Demo", "touch 540 960", "touch 10 1900"};
    EXPECT_EQ(lines, expected);
}

// The game's frame loop stops in the background; the script's time goes on, so a wait in
// the background ends and the frames resume after foreground.
TEST_F(DesktopHostRun, BackgroundStopsTheFrameLoopUntilForeground) {
    const auto lines = run("wait 0.5\nbackground\nwait 1\nforeground\nwait 0.5\n");
    const std::vector<std::string> expected = {"scene Demo", "background", "foreground"};
    EXPECT_EQ(lines, expected);
    // 2 s of script at 60 frames a second, of which the second in the background is not run.
    EXPECT_NEAR(static_cast<double>(frames_run_), 60.0, 2.0);
}

// A window resized to another aspect keeps the scene as it was laid out, fitted in the middle
// with bars; a click lands on the design point drawn under the pointer.
TEST_F(DesktopHostRun, AResizedWindowKeepsThePictureAndTouchesLandWhereItShowsThem) {
    const auto png = testsupport::tempDir() / "host-resized.png";
    int frame = 0;
    auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    const auto lines = run("wait 0.5\nshot " + png.string() + "\nquit\n", -1, [&] {
        if (++frame != 10) return true;
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = 1000;  // 540 x 960 shown 540 wide in the middle: bars of 230
        resized.window.data2 = 960;
        push(resized);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event click{};
            click.type = type;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = 230 + 135;  // a quarter across the picture
            click.button.y = 240;        // a quarter down
            push(click);
        }
        return true;
    });
    const std::vector<std::string> expected = {"scene Demo", "touch 270 1440"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(engine::Director::getInstance().getVisibleSize(), (engine::Size{1080, 1920}));
}

TEST_F(DesktopHostRun, FrameLimitEndsTheRun) {
    run("wait 100\n", 25);
    EXPECT_EQ(frames_run_, 25u);
}

TEST_F(DesktopHostRun, ShotWritesAPngOfTheFrame) {
    const auto png = testsupport::tempDir() / "host-shot.png";
    std::filesystem::remove(png);
    // Straight before quit: the last frame is still written.
    run("wait 0.1\nshot " + png.string() + "\nquit\n");
    ASSERT_TRUE(std::filesystem::exists(png));
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace
