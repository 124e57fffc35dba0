// The longest frame of each scene change, as main-thread work: the frame's logic, the scene
// building and decoding it does, and the draw submission; the GL driver's swap (here Mesa
// drawing the frame in software) is left out. Each change is measured in five fresh processes
// and the median printed beside the 8 ms budget:
//   launch -> start scene   from the first frame until the start scene has run 30 frames
//                           (and, apart, only the frames that build and first draw it)
//   level selection -> board  from the tap on a level until the board has run 120 frames
//   board -> finish box     from the first hint played until the box has run 60 frames
//   direct start            level 1 opened straight away (--level 1 1): from its second frame
//                           through the tutorial, played by the hints, to the finish box
//
//   bench_scenes [asset root]
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/support/BenchGame.h"
#include "bench/support/ChildRuns.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/StaticMethodBridge.h"
#include "engine/TextureCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "host/desktop/AutoPlayer.h"
#include "host/desktop/HostStandIn.h"
#include "ingame/GamingLayer.h"
#include "menus/GameLevelLayer.h"
#include "state/GameData.h"
#include "widgets/ScaleButton.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 8.0;
constexpr int kRuns = 5;

struct Frames {
    engine::GLView& view;
    double longest = 0;  // ms of the longest frame since reset()

    // One frame; its main-thread work counts towards the longest.
    void step() {
        const auto start = Clock::now();
        engine::Director::getInstance().mainLoopStep();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        longest = std::max(longest, ms);
        view.swapBuffers();
        glFinish();
    }
    // Steps until `done` holds (at most `limit` frames); false when it never did.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    // Plays the board by its hints until the finish box shows (at most `limit` frames), then
    // lets the box run 60 frames; false when it never showed.
    bool playToFinishBox(int limit) {
        AutoPlayer player(AutoPlayer::VideoAnswer::Decline);
        const bool finished = until(
            [&] {
                const MyGame* game = MyGame::sharedGame();
                if (game && game->getGamingLayer()->getFinishBox()) return true;
                player.step();
                return false;
            },
            limit);
        run(60);
        return finished;
    }
};

bool running(const char* name) {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene != nullptr && scene->getName() == name;
}

// A direct start on level 1 (the runner's --level 1 1): the frames after the first, through
// the tutorial's steps played by the hints and on until the finish box has run 60 frames. The
// first frame builds and first draws the board, start-up work measured by bench_startup.
bool directStart(Frames& frames, std::map<std::string, double>& results) {
    AppDelegate app;
    app.startAtLevel(1, 1);
    if (!app.applicationDidFinishLaunching()) return false;
    frames.step();
    frames.longest = 0;
    const bool finished = frames.playToFinishBox(6000);
    results["direct_start"] = frames.longest;
    engine::Director::getInstance().reset();
    return finished;
}

// One run in this process: prints "name ms" per change.
int child(const fs::path& assets, bool direct) {
    benchsupport::BenchGame game;
    if (!benchsupport::openBenchGame(assets, "bench_scenes", game)) return 1;
    engine::Director& director = engine::Director::getInstance();

    Frames frames{*game.view};
    std::map<std::string, double> results;
    if (direct) {
        if (!directStart(frames, results)) return 1;
    } else {
        AppDelegate app;
        if (!app.applicationDidFinishLaunching()) return 1;
        // On the driven clock the launch's second frame waits for its images, so that they
        // arrive in the same frame in every run; on a real clock the frames go on meanwhile.
        // The wait is no main-thread work: it is done here, before the frames are timed.
        engine::TextureCache::getInstance().waitForDecoding();
        frames.until([] { return running("Intro"); }, 3000);
        const double launch = frames.longest;
        // The intro hands over to the start scene: the frames that build it and draw it first.
        frames.longest = 0;
        const bool started = frames.until([] { return running("GameStartLayer"); }, 3000);
        frames.run(30);
        results["start_build"] = frames.longest;
        results["launch_to_start"] = std::max(launch, frames.longest);
        if (!started) return 1;

        GameData::setMode(1);
        GameData::setProgress(1, 5);
        director.replaceScene(GameLevelLayer::createScene());
        frames.run(180);
        GameLevelLayer* selection = GameLevelLayer::sharedLayer();
        if (!selection || !selection->getLevelButton(3)) return 1;
        const engine::Node* button = selection->getLevelButton(3);
        const engine::Size size = button->getContentSize();
        const engine::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
        frames.longest = 0;
        director.getEventDispatcher().touchBegan(1, at);
        frames.step();
        director.getEventDispatcher().touchEnded(1, at);
        const bool board = frames.until([] { return MyGame::sharedGame() != nullptr; }, 600);
        frames.run(120);
        results["selection_to_board"] = frames.longest;
        if (!board) return 1;

        frames.longest = 0;
        const bool finished = frames.playToFinishBox(3000);
        results["board_to_finish"] = frames.longest;
        if (!finished) return 1;
        director.reset();
    }
    director.setRenderer(nullptr);
    engine::StaticMethodBridge::setPlatform(nullptr);
    for (const auto& [name, ms] : results) std::printf("%s %.3f\n", name.c_str(), ms);
    fs::remove_all(game.save);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--child") return child(argv[2], false);
    if (argc > 2 && std::string(argv[1]) == "--child-direct") return child(argv[2], true);
    const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(TANGLOOM_BENCH_ASSETS);
    std::map<std::string, std::vector<double>> runs;
    if (!benchsupport::runChildren(kRuns, {"--child", assets.string()}, runs)) {
        std::fprintf(stderr, "bench_scenes: a run failed\n");
        return 1;
    }
    if (!benchsupport::runChildren(kRuns, {"--child-direct", assets.string()}, runs)) {
        std::fprintf(stderr, "bench_scenes: a direct-start run failed\n");
        return 1;
    }
    const std::pair<const char*, const char*> rows[] = {
        {"launch_to_start", "launch -> start scene"},
        {"start_build", "  of which building the start scene"},
        {"selection_to_board", "level selection -> board"},
        {"board_to_finish", "board -> finish box"},
        {"direct_start", "direct start: tutorial -> finish box"},
    };
    std::printf("longest frame's main-thread work, median of %d runs (budget %.0f ms):\n", kRuns,
                kBudgetMs);
    for (const auto& [key, label] : rows) {
        const double median = benchsupport::median(runs[key]);
        std::printf("  %-36s %6.1f ms  %s  (runs:", label, median,
                    median <= kBudgetMs ? "within" : "OVER  ");
        for (double ms : runs[key]) std::printf(" %.1f", ms);
        std::printf(")\n");
    }
    return 0;
}
