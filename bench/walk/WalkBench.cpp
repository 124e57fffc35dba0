// A player's walk through every screen, frame by frame, as the desktop host runs the game:
// launch -> start scene -> carousel swipe (and back) -> level selection, a page turned and
// turned back -> board: a drag, a rejected pull, an accepted pull, undo, restart -> played by
// the hints to the finish box -> next level, played to its finish box too -> the level after.
// Each walk is a fresh process. Printed per screen: frames, heap allocations of the main
// thread (the game's and the engine's, the touches given before a frame counted with it; the
// GL driver's other threads do not count) on frames
// that build nothing (no scene, dialog or level: no node added to what is shown), draw calls,
// and the longest frame's main-thread work (the frame's logic, building and draw submission;
// the swap, Mesa drawing in software, left out). Then, with the driver's shader cache off
// (MESA_SHADER_CACHE_DISABLE=true, every run a first run), the longest frame after the splash
// and of the splash itself (and which frame of the launch it was), per run and for the first
// run, and the launch's own cost: its frames up to the cross-fade and their main-thread work;
// and the files the walk opened more than once (strace).
//
//   bench_walk [asset root]
//   bench_walk --splash MODE ASSETS  one walk, listing every frame of the launch: its main-thread
//                                    work, the bytes of texture it sent, the drawing states
//                                    still to prepare and the textures still queued
//   bench_walk --shots MODE ASSETS DIR  one walk, saving pictures of its screens into DIR
//   bench_walk --trace MODE ASSETS   one walk, with the call stack of every allocation on a
//                                    frame that built nothing (standard error)
#include <epoxy/gl.h>
#include <execinfo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bench/support/BenchGame.h"
#include "bench/support/ChildRuns.h"
#include "core/LevelData.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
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
#include "menus/GameStartLayer.h"
#include "state/GameData.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

std::atomic<long> g_allocations{0};  // operator new calls of the counted thread so far
thread_local bool t_counted = false;

// With --trace, where each allocation of a frame came from, printed when the frame turns out
// to have built nothing.
bool g_tracing = false;
constexpr int kTraceDepth = 14;
constexpr int kTraced = 64;
void* g_traces[kTraced][kTraceDepth];
int g_traceDepths[kTraced];
int g_traceCount = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (t_counted) {
        ++g_allocations;
        if (g_tracing && g_traceCount < kTraced) {
            t_counted = false;
            g_traceDepths[g_traceCount] = backtrace(g_traces[g_traceCount], kTraceDepth);
            ++g_traceCount;
            t_counted = true;
        }
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into a caller, GCC would pair the free() with that caller's new
// and warn of a mismatched delete.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 8.0;
constexpr double kSplashBudgetMs = 16.7;
constexpr int kFirstRuns = 5;
constexpr int kFinger = 1;

// Nodes in the tree below `node`, itself included.
long countNodes(const engine::Node& node) {
    long count = 1;
    for (const auto& child : node.getChildren()) count += countNodes(*child);
    return count;
}

// What one screen of the walk cost.
struct Screen {
    std::string name;
    int frames = 0;
    int buildingFrames = 0;    // frames that added nodes to the shown scenes
    long quietAllocs = 0;      // allocations on the frames that built nothing
    long quietMaxAllocs = 0;   // the most of one such frame
    int allocatingFrames = 0;  // frames that built nothing yet allocated
    long buildingAllocs = 0;   // allocations on the frames that built something
    int maxDrawCalls = 0;
    double longestMs = 0;
};

struct Walk {
    engine::GLView& view;
    engine::Renderer& renderer;
    std::vector<Screen> screens{};
    Screen* current = nullptr;
    long countedUntil = 0;  // g_allocations when the last frame ended
    long shownNodes = 0;
    const engine::Scene* shownScene = nullptr;
    bool pastSplash = false;
    double splashLongest = 0;    // the launch scene's frames
    int splashLongestFrame = 0;  // which of them, from 1
    int splashFrames = 0;        // frames of the launch scene
    double splashWork = 0;       // their main-thread work, summed
    bool listSplash = false;     // --splash: a line for every frame of the launch
    double afterLongest = 0;     // every frame after the launch scene
    int afterOverBudget = 0;     // frames after the launch scene over the budget

    fs::path shotsDir{};     // --shots: where the pictures of the walk go
    std::string nextShot{};  // the picture the next frame is saved as

    // Saves the next frame as `name`.png, with --shots.
    void shot(const char* name) {
        t_counted = false;
        if (!shotsDir.empty()) nextShot = name;
        t_counted = true;
    }

    void enter(const char* name) {
        t_counted = false;  // the benchmark's own bookkeeping
        screens.push_back(Screen{name});
        current = &screens.back();
        t_counted = true;
    }

    long nodesShown() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (scene == nullptr) return 0;
        std::vector<engine::Node*> roots;
        scene->appendDrawnScenes(roots);
        long count = countNodes(*scene);
        for (engine::Node* root : roots) {
            if (root != scene) count += countNodes(*root);
        }
        return count;
    }

    void step() {
        engine::Director& director = engine::Director::getInstance();
        // Counted from the end of the last frame: the touches given since (the player's finger
        // on the real touch path) are this frame's work too.
        const long before = countedUntil;
        const auto start = Clock::now();
        director.mainLoopStep();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const long allocs = g_allocations.load() - before;
        t_counted = false;
        const engine::Scene* scene = director.getRunningScene();
        const long nodes = nodesShown();
        const bool building = scene != shownScene || nodes > shownNodes;
        shownScene = scene;
        shownNodes = nodes;
        const bool launch = scene != nullptr && scene->getName() == "GameLaunchLayer";
        if (!launch) pastSplash = true;
        if (pastSplash) {
            afterLongest = std::max(afterLongest, ms);
            if (ms > kBudgetMs) ++afterOverBudget;
        } else {
            ++splashFrames;
            splashWork += ms;
            if (ms > splashLongest) {
                splashLongest = ms;
                splashLongestFrame = splashFrames;
            }
            if (listSplash) {
                std::printf("  %5d %8.2f ms %9zu %6d %6zu%s\n", splashFrames, ms,
                            renderer.lastFrameStats().uploadedBytes, renderer.statesToPrepare(),
                            renderer.queuedUploads(), ms > kSplashBudgetMs ? "  over" : "");
            }
        }
        Screen& s = *current;
        if (g_tracing && ms > kBudgetMs)
            std::fprintf(stderr, "=== %s: frame %d (%s) took %.1f ms\n", s.name.c_str(), s.frames,
                         scene ? scene->getName().c_str() : "-", ms);
        ++s.frames;
        if (building) {
            ++s.buildingFrames;
            s.buildingAllocs += allocs;
        } else {
            if (g_tracing && allocs > 0) {
                std::fprintf(stderr, "=== %s: frame %d, %ld allocations\n", s.name.c_str(),
                             s.frames, allocs);
                for (int i = 0; i < g_traceCount; ++i) {
                    std::fprintf(stderr, "--- allocation %d\n", i + 1);
                    backtrace_symbols_fd(g_traces[i] + 1, g_traceDepths[i] - 1, 2);
                }
            }
            s.quietAllocs += allocs;
            s.quietMaxAllocs = std::max(s.quietMaxAllocs, allocs);
            if (allocs > 0) ++s.allocatingFrames;
        }
        s.maxDrawCalls = std::max(s.maxDrawCalls, renderer.lastFrameStats().drawCalls);
        s.longestMs = std::max(s.longestMs, ms);
        if (!nextShot.empty()) {
            fs::create_directories(shotsDir);
            renderer.saveScreenshot((shotsDir / (nextShot + ".png")).string());
            nextShot.clear();
        }
        view.swapBuffers();
        glFinish();
        g_traceCount = 0;
        countedUntil = g_allocations.load();
        t_counted = true;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    template <class Done>
    bool until(const Done& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
};

bool running(const char* name) {
    const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene != nullptr && scene->getName() == name;
}

engine::EventDispatcher& touches() {
    return engine::Director::getInstance().getEventDispatcher();
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

void tap(Walk& walk, const engine::Node* node) {
    const engine::Vec2 at = centreOf(node);
    touches().touchBegan(kFinger, at);
    walk.step();
    touches().touchEnded(kFinger, at);
    walk.step();
}

// A finger from `from` by `by` in `steps` moves, a frame each, then lifted.
void swipe(Walk& walk, engine::Vec2 from, engine::Vec2 by, int steps, int holdFrames = 1) {
    touches().touchBegan(kFinger, from);
    walk.run(holdFrames);
    for (int i = 1; i <= steps; ++i) {
        touches().touchMoved(kFinger, from + by * (static_cast<float>(i) / steps));
        walk.step();
    }
    touches().touchEnded(kFinger, from + by);
    walk.step();
}

bool boardSettled() {
    const MyGame* game = MyGame::sharedGame();
    return game != nullptr && !game->getIsTouching() && !game->getIsBackToMiddle();
}

// Plays by the hints until the board's accepted moves reach `moves` or the finish box shows.
template <class Done>
bool playUntil(Walk& walk, AutoPlayer& player, const Done& done, int limit) {
    return walk.until(
        [&] {
            if (done()) return true;
            player.step();
            return false;
        },
        limit);
}

// One walk in this process, in `mode`: prints "name value" lines.
int child(const fs::path& assets, int mode, const fs::path& shots = {}, bool listSplash = false) {
    benchsupport::BenchGame game;
    if (!benchsupport::openBenchGame(assets, "bench_walk", game)) return 1;
    engine::Director& director = engine::Director::getInstance();

    Walk walk{*game.view, *game.renderer};
    walk.shotsDir = shots;
    walk.listSplash = listSplash;
    if (listSplash) {
        std::printf(
            "launch frames (budget %.1f ms): frame, main-thread work, texture bytes sent, "
            "states left to prepare, textures queued\n",
            kSplashBudgetMs);
    }
    double startUpMs = 0;  // applicationDidFinishLaunching: the launch scene being built
    bool ok = true;
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "bench_walk: mode %d: %s\n", mode, why);
        ok = false;
    };
    t_counted = true;
    {
        AppDelegate app;
        walk.enter("launch");
        const auto startUp = Clock::now();
        if (!app.applicationDidFinishLaunching()) return 1;
        startUpMs = std::chrono::duration<double, std::milli>(Clock::now() - startUp).count();
        walk.step();
        // On the driven clock the launch's second frame waits for its images; on a real clock
        // the frames go on meanwhile. The wait is no main-thread work: it is done here.
        t_counted = false;
        engine::TextureCache::getInstance().waitForDecoding();
        t_counted = true;
        if (!walk.until([] { return running("Intro"); }, 3000)) fail("no intro");
        if (listSplash) {
            t_counted = false;
            std::printf(
                "launch: %d frames, longest %.2f ms (frame %d); main-thread work %.1f ms "
                "(start-up %.1f ms, frames %.1f ms)\n",
                walk.splashFrames, walk.splashLongest, walk.splashLongestFrame,
                startUpMs + walk.splashWork, startUpMs, walk.splashWork);
            director.reset();
            director.setRenderer(nullptr);
            engine::StaticMethodBridge::setPlatform(nullptr);
            fs::remove_all(game.save);
            return ok ? 0 : 1;
        }
        walk.enter("intro");
        // The mode and its progress, as a player who played this mode before would have them.
        // The level played: the first past the tutorials with four moves or more (else the
        // one with the most), so that a pull, its undo and a restart leave it unsolved.
        t_counted = false;  // the benchmark's own choice
        int played = 3;
        for (int level = 3; level <= 12; ++level) {
            const std::size_t moves = LevelData::getTips(mode, level, 1).size();
            if (moves > LevelData::getTips(mode, played, 1).size()) played = level;
            if (moves >= 4) break;
        }
        GameData::setMode(mode);
        GameData::setProgress(mode, played);
        GameData::setLastLevel(played);
        t_counted = true;
        if (!walk.until([] { return running("GameStartLayer"); }, 3000)) fail("no start scene");
        walk.enter("start scene");
        walk.run(119);
        walk.shot("start");
        walk.step();
        GameStartLayer* start = nullptr;
        if (engine::Scene* scene = director.getRunningScene()) {
            for (const auto& child : scene->getChildren())
                if (auto* layer = dynamic_cast<GameStartLayer*>(child.get())) start = layer;
        }
        if (ok && start) {
            walk.enter("carousel swipe");
            const engine::Vec2 centre = start->getCarouselCentre();
            swipe(walk, centre, {-360, 0}, 8);
            walk.run(60);
            swipe(walk, centre, {360, 0}, 8);
            walk.run(60);
            walk.enter("start -> level selection");
            tap(walk, start->getStartButton());
            if (!walk.until([] { return running("GameLevelLayer"); }, 600))
                fail("no level selection");
            walk.run(90);
        } else {
            fail("no start layer");
        }
        GameLevelLayer* selection = GameLevelLayer::sharedLayer();
        if (ok && selection) {
            walk.enter("level selection");
            walk.run(59);
            walk.shot("selection");
            walk.step();
            walk.enter("page turn");
            tap(walk, selection->getRightArrow());
            walk.run(10);
            walk.shot("page_turning");
            walk.run(50);
            walk.shot("second_page");
            walk.step();
            tap(walk, selection->getLeftArrow());
            walk.run(60);
            walk.enter("selection -> board");
            if (const engine::Node* button = selection->getLevelButton(played)) {
                tap(walk, button);
            } else {
                fail("no button for the level");
            }
            walk.run(12);
            walk.shot("selection_to_board");
            walk.step();
            if (!walk.until([] { return MyGame::sharedGame() != nullptr; }, 600)) fail("no board");
            walk.until(
                [] {
                    const MyGame* game = MyGame::sharedGame();
                    return game && game->getGamingLayer() && boardSettled() && running("MyGame");
                },
                600);
            walk.run(60);
        }
        MyGame* game = MyGame::sharedGame();
        AutoPlayer player(AutoPlayer::VideoAnswer::Decline);
        if (ok && game) {
            const int hold = mode == 3 ? 8 : 1;
            const MyLine* line = game->getLineSprites()[0];
            const engine::Vec2 from =
                game->getGameBox()->convertToWorldSpace((line->getV1() + line->getV2()) * 0.5f);
            walk.shot("board");
            walk.step();
            walk.enter("board: drag");
            touches().touchBegan(kFinger, from);
            walk.run(hold);
            for (int i = 1; i <= 30; ++i) {
                const float t = static_cast<float>(i) / 30.0f;
                touches().touchMoved(kFinger, from + engine::Vec2{120.0f * t, -200.0f * t});
                walk.step();
            }
            walk.enter("board: rejected pull");
            // Off every point: the band springs back and vibrates.
            touches().touchMoved(kFinger, from + engine::Vec2{40.0f, -260.0f});
            walk.step();
            touches().touchEnded(kFinger, from + engine::Vec2{40.0f, -260.0f});
            walk.run(150);
            walk.enter("board: accepted pull");
            const int moves = game->getTouchStats().acceptedMoves;
            if (!playUntil(
                    walk, player,
                    [&] { return game->getTouchStats().acceptedMoves > moves && player.isIdle(); },
                    600))
                fail("no accepted pull");
            walk.run(60);
            walk.enter("board: undo");
            tap(walk, game->getGamingLayer()->getBackButton());
            walk.run(60);
            walk.enter("board: restart");
            tap(walk, game->getGamingLayer()->getRetryButton());
            walk.run(90);
            walk.enter("board: played to the finish");
            const auto finishBox = [] {
                const MyGame* g = MyGame::sharedGame();
                return g && g->getGamingLayer()->getFinishBox() != nullptr;
            };
            if (!playUntil(walk, player, finishBox, 3000)) fail("no finish box");
            walk.enter("finish box");
            walk.run(89);
            walk.shot("finish_box");
            walk.step();
            for (int level = 0; level < 2 && ok; ++level) {
                walk.enter("finish box -> next level");
                const int finishes = player.stats().continues;
                if (!playUntil(
                        walk, player, [&] { return player.stats().continues > finishes; }, 600))
                    fail("no continue");
                walk.until([&] { return !finishBox() && boardSettled(); }, 600);
                walk.run(60);
                walk.enter("next board");
                walk.run(120);
                if (level == 1) break;
                walk.enter("next board: played to the finish");
                if (!playUntil(walk, player, finishBox, 3000)) fail("no second finish box");
                walk.enter("second finish box");
                walk.run(90);
            }
        } else {
            fail("no board");
        }
        t_counted = false;
        director.reset();
    }
    director.setRenderer(nullptr);
    engine::StaticMethodBridge::setPlatform(nullptr);
    fs::remove_all(game.save);
    if (!ok) return 1;
    for (std::size_t i = 0; i < walk.screens.size(); ++i) {
        const Screen& s = walk.screens[i];
        std::string name = s.name;  // one word on the line
        std::replace(name.begin(), name.end(), ' ', '_');
        std::printf("screen.%02zu.%s %d %d %ld %ld %d %ld %d %.3f\n", i, name.c_str(), s.frames,
                    s.buildingFrames, s.quietAllocs, s.quietMaxAllocs, s.allocatingFrames,
                    s.buildingAllocs, s.maxDrawCalls, s.longestMs);
    }
    std::printf("splash_longest %.3f\nafter_longest %.3f\nafter_over %d\n", walk.splashLongest,
                walk.afterLongest, walk.afterOverBudget);
    std::printf(
        "splash_longest_frame %d\nlaunch_frames %d\nlaunch_work %.3f\nlaunch_startup %.3f\n",
        walk.splashLongestFrame, walk.splashFrames, startUpMs + walk.splashWork, startUpMs);
    return 0;
}

// Runs this program as a child with `args`, its output whole; false when it failed.
bool runRaw(const std::vector<std::string>& prefix, const std::vector<std::string>& args,
            std::string& text) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<std::string> all = prefix;
    all.push_back(fs::read_symlink("/proc/self/exe").string());
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        return false;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void printScreens(int mode, const std::string& text) {
    static const char* const kModes[] = {"", "normal", "copy", "double"};
    std::printf("\n%s mode (driver's shader cache as configured):\n", kModes[mode]);
    std::printf("  %-34s %6s %6s %8s %6s %6s %8s %6s %8s\n", "screen", "frames", "build", "allocs",
                "max/f", "alloc'", "build'", "draws", "longest");
    for (const std::string& line : lines(text)) {
        if (line.rfind("screen.", 0) != 0) continue;
        char name[128];
        int frames = 0, building = 0, allocating = 0, draws = 0;
        long quiet = 0, quietMax = 0, buildAllocs = 0;
        double longest = 0;
        const std::size_t space = line.find(' ');
        std::string shown = line.substr(10, space - 10);
        std::replace(shown.begin(), shown.end(), '_', ' ');
        std::snprintf(name, sizeof name, "%s", shown.c_str());
        std::sscanf(line.c_str() + space, "%d %d %ld %ld %d %ld %d %lf", &frames, &building, &quiet,
                    &quietMax, &allocating, &buildAllocs, &draws, &longest);
        std::printf("  %-34s %6d %6d %8ld %6ld %6d %8ld %6d %6.1f ms\n", name, frames, building,
                    quiet, quietMax, allocating, buildAllocs, draws, longest);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::string(argv[1]) == "--child") return child(argv[3], std::atoi(argv[2]));
    if (argc > 4 && std::string(argv[1]) == "--shots")
        return child(argv[3], std::atoi(argv[2]), argv[4]);
    if (argc > 3 && std::string(argv[1]) == "--splash")
        return child(argv[3], std::atoi(argv[2]), {}, true);
    if (argc > 3 && std::string(argv[1]) == "--trace") {
        g_tracing = true;
        return child(argv[3], std::atoi(argv[2]));
    }
    // Absolute, so that the opened files' names in the trace below can be matched against it.
    const fs::path assets =
        fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(TANGLOOM_BENCH_ASSETS));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::printf(
        "Per screen: frames; frames that built something (a node added to what is shown);\n"
        "heap allocations of the main thread on the frames that built nothing, the most in one\n"
        "such frame, and how many of them allocated; allocations on the building frames; the\n"
        "most draw calls in a frame; the longest frame's main-thread work.\n");
    for (int mode = 1; mode <= 3; ++mode) {
        std::string text;
        if (!runRaw({}, {"--child", std::to_string(mode), assets.string()}, text)) {
            std::fprintf(stderr, "bench_walk: the mode %d walk failed\n", mode);
            return 1;
        }
        printScreens(mode, text);
    }

    // First runs: the driver compiles every program and pipeline state afresh.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::vector<double> splash, splashFrame, after, over, launchFrames, launchWork, startUp;
    for (int run = 0; run < kFirstRuns; ++run) {
        std::map<std::string, double> one;
        if (!benchsupport::runChild({"--child", "1", assets.string()}, one)) {
            std::fprintf(stderr, "bench_walk: first run %d failed\n", run + 1);
            return 1;
        }
        splash.push_back(one["splash_longest"]);
        splashFrame.push_back(one["splash_longest_frame"]);
        launchFrames.push_back(one["launch_frames"]);
        launchWork.push_back(one["launch_work"]);
        startUp.push_back(one["launch_startup"]);
        after.push_back(one["after_longest"]);
        over.push_back(one["after_over"]);
    }
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    std::printf("\nfirst runs (MESA_SHADER_CACHE_DISABLE=true), normal mode's walk, %d runs:\n",
                kFirstRuns);
    auto row = [](const char* label, const std::vector<double>& values, const char* unit) {
        std::printf("  %-44s first run %6.1f%s, worst %6.1f%s, median %6.1f%s  (runs:", label,
                    values.front(), unit, *std::max_element(values.begin(), values.end()), unit,
                    benchsupport::median(values), unit);
        for (double v : values) std::printf(" %.1f", v);
        std::printf(")\n");
    };
    row("longest splash frame (budget 16.7 ms)", splash, " ms");
    std::printf("    which frame of the launch it was, run by run:");
    for (double frame : splashFrame) std::printf(" %d", static_cast<int>(frame));
    std::printf("\n");
    row("longest frame after the splash (budget 8 ms)", after, " ms");
    row("frames after the splash over 8 ms", over, "");
    row("launch: frames up to the cross-fade", launchFrames, "");
    row("launch: main-thread work, start-up and frames", launchWork, " ms");
    row("  of which the start-up (scene built)", startUp, " ms");

    // Files opened during one walk, by name: anything opened twice was read twice.
    const fs::path trace =
        fs::temp_directory_path() / ("tangloom_walk_" + std::to_string(::getpid()) + ".strace");
    std::string ignored;
    if (!runRaw({"strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace.string()},
                {"--child", "1", assets.string()}, ignored)) {
        std::printf("\nfiles opened: strace could not run the walk\n");
        return 0;
    }
    std::map<std::string, int> opens;
    std::ifstream in(trace);
    const std::string root = fs::weakly_canonical(assets).string();
    for (std::string line; std::getline(in, line);) {
        const std::size_t quote = line.find('"');
        if (quote == std::string::npos || line.find("ENOENT") != std::string::npos) continue;
        const std::size_t end = line.find('"', quote + 1);
        const std::string path = line.substr(quote + 1, end - quote - 1);
        if (path.rfind(root, 0) == 0 || path.find("/assets/") != std::string::npos)
            ++opens[path.substr(path.rfind(root, 0) == 0 ? root.size() + 1 : 0)];
    }
    fs::remove(trace);
    int total = 0;
    for (const auto& [path, count] : opens) total += count;
    std::printf(
        "\nasset files opened in one normal-mode walk (two finishes): %d opens of %zu "
        "files; opened more than once:\n",
        total, opens.size());
    bool any = false;
    for (const auto& [path, count] : opens) {
        if (count > 1) {
            std::printf("  %3d x %s\n", count, path.c_str());
            any = true;
        }
    }
    if (!any) std::printf("  none\n");
    return 0;
}
