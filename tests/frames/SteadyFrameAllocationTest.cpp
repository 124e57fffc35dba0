// The busiest board's steady frames (copy mode, 20 + 20 lines, a released band vibrating), and
// the frames that follow a move and its undo, allocate nothing: the frame loop runs for as long as
// the player looks at a board, and a frame that allocates eventually stutters on a phone's
// allocator. This executable counts every operator new of the process, so it holds only this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/AssetCatalog.h"
#include "core/LevelData.h"
#include "core/board/GameFunction.h"
#include "core/board/GameServices.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/events/EventDispatcher.h"
#include "ingame/GamingLayer.h"
#include "ingame/LabelChange.h"
#include "state/GameData.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"
#include "support/TempDir.h"
#include "widgets/MyButton.h"

namespace {

std::atomic<long> g_allocations{0};  // operator new calls of the counted thread so far
// Only the frame's own thread counts: the GL driver's worker threads (Mesa's rasterisers)
// allocate for themselves.
thread_local bool t_counted = false;

void* counted(std::size_t size) {
    if (t_counted) ++g_allocations;
    return std::malloc(size ? size : 1);
}

void* countedAligned(std::size_t size, std::align_val_t align) {
    if (t_counted) ++g_allocations;
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// Out of line: inlined into a caller, a plain free() after our new() looks to the compiler
// like a mismatched pair.
[[gnu::noinline]] void release(void* p) noexcept {
    std::free(p);
}

void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

// Every form, so that nothing reaches the sanitizer's own allocator and comes back here to be
// freed (it would report the mismatch).
void* operator new(std::size_t size) {
    return orThrow(counted(size));
}
void* operator new[](std::size_t size) {
    return orThrow(counted(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return orThrow(countedAligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return orThrow(countedAligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return countedAligned(size, align);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}

namespace {

namespace fs = std::filesystem;

fs::path assetRoot() {
    const char* root = std::getenv("TANGLOOM_ASSETS");
    return root ? fs::path(root) : fs::path("assets");
}

// One frame as the game has it: the driven clock steps and, with a GL context, the scene draws.
void drawnFrame(testsupport::DrivenDirector& driven, testsupport::HeadlessGL* gl) {
    driven.step();
    if (!gl) return;
    engine::Renderer& renderer = gl->renderer();
    renderer.beginFrame();
    driven.scene().visit(renderer, engine::AffineTransform::identity(), false);
    renderer.endFrame();
}

// Puts a board of `level` in `mode` on the driven scene and lets its opening play out (200
// drawn frames); null when the board cannot be made.
MyGame* showBoard(testsupport::DrivenDirector& driven, int mode, int level) {
    GameData::setMode(mode);
    GameData::setLevel(level);
    MyGame* game = driven.scene().addChild(MyGame::create());
    if (game != nullptr) {
        for (int i = 0; i < 200; ++i) drawnFrame(driven, testsupport::HeadlessGL::get());
    }
    return game;
}

TEST(SteadyFrameAllocation, TheBusiestBoardAllocatesNothingOverSixHundredFrames) {
    testsupport::DrivenDirector driven;
    engine::FileUtils::setWritablePath(testsupport::tempDir());
    const std::string error = prepareGameServices(
        assetRoot(), false, std::string(TANGLOOM_FIXTURES) + "/busy_board.plist", {1, 2, 1});
    ASSERT_EQ(error, "");
    // Level 2: level 1 would start the tutorial.
    MyGame* game = showBoard(driven, 2, 2);
    ASSERT_NE(game, nullptr);
    testsupport::HeadlessGL* gl = testsupport::HeadlessGL::get();
    auto frame = [&] { drawnFrame(driven, gl); };

    // A pull off every point springs back and leaves the band vibrating.
    engine::EventDispatcher& touches = driven.director().getEventDispatcher();
    const MyLine* line = game->getLineSprites()[0];
    const engine::Vec2 from =
        game->getGameBox()->convertToWorldSpace((line->getV1() + line->getV2()) * 0.5f);
    const engine::Vec2 away = from + engine::Vec2{40.0f, -260.0f};
    touches.touchBegan(1, from);
    touches.touchMoved(1, away);
    for (int i = 0; i < 10; ++i) frame();
    touches.touchEnded(1, away);
    for (int i = 0; i < 120; ++i) frame();
    ASSERT_EQ(game->getLineSprites2().size(), 20u);
    ASSERT_TRUE(game->getIsBackToMiddle()) << "the band is not vibrating";
    ASSERT_FALSE(game->getBandLines().empty());

    t_counted = true;
    for (int i = 0; i < 600; ++i) frame();
    t_counted = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_TRUE(game->getIsBackToMiddle()) << "the frames measured were not the vibrating band's";
}

}  // namespace

namespace {

// A released band in normal mode, on the real level 4, where a pull off the points springs
// back. Its frames, from the release through the spring-back to the band at rest, log nothing
// and allocate nothing once the board has shown one such pull (its pools have grown).
struct ReleasedBandCase {
    const char* what;  // which frames are counted
    int settleFrames;  // frames after the release before counting starts
    int countFrames;   // frames counted
};

class ReleasedBandFrames : public testing::TestWithParam<ReleasedBandCase> {};

TEST_P(ReleasedBandFrames, LogNothingAndAllocateNothing) {
    const ReleasedBandCase& c = GetParam();
    testsupport::DrivenDirector driven;
    engine::FileUtils::setWritablePath(testsupport::tempDir());
    ASSERT_EQ(prepareGameServices(assetRoot(), false), "");
    MyGame* game = showBoard(driven, 1, 4);
    ASSERT_NE(game, nullptr);
    testsupport::HeadlessGL* gl = testsupport::HeadlessGL::get();
    auto frame = [&] { drawnFrame(driven, gl); };

    // The level's line, grabbed at its middle and let go off every point.
    engine::EventDispatcher& touches = driven.director().getEventDispatcher();
    const engine::Vec2 grab{540.0f, 665.5f};
    const engine::Vec2 away{195.8f, 837.6f};
    const std::size_t lines = game->getLineSprites().size();
    auto pullAndRelease = [&] {
        touches.touchBegan(1, grab);
        touches.touchMoved(1, away);
        for (int i = 0; i < 10; ++i) frame();
        touches.touchEnded(1, away);
    };
    pullAndRelease();
    for (int i = 0; i < 600; ++i) frame();
    ASSERT_EQ(game->getLineSprites().size(), lines) << "the pull was taken as a move";

    pullAndRelease();
    for (int i = 0; i < c.settleFrames; ++i) frame();
    testing::internal::CaptureStderr();
    t_counted = true;
    for (int i = 0; i < c.countFrames; ++i) frame();
    t_counted = false;
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_allocations.exchange(0), 0) << c.what;
    EXPECT_EQ(logged, "") << c.what;
    EXPECT_FALSE(game->getBandLines().empty()) << c.what << ": the band was not drawn throughout";
}

INSTANTIATE_TEST_SUITE_P(
    NormalMode, ReleasedBandFrames,
    testing::Values(ReleasedBandCase{"the spring-back, from the release on", 0, 120},
                    ReleasedBandCase{"the band at rest, ten seconds after the release", 600, 600}));

}  // namespace

namespace {

// Labels whose text changes while they are on screen, the game's font drawn for real: after
// their first picture, a change to a text no larger, or a counter's steps, allocates nothing
// in the frames that measure, rasterise and upload it.
class ChangingLabelFrames : public testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::setWritablePath(testsupport::tempDir());
        ASSERT_EQ(prepareGameServices(assetRoot(), false), "");
        gl = testsupport::HeadlessGL::get();
        if (!gl) GTEST_SKIP() << "no GL context: nothing is rasterised or uploaded";
    }

    // The HUD coin label's look: the game's font at 40 with a 2-pixel outline.
    engine::Label* addCoinLabel(const char* text) {
        auto label = engine::Label::createWithTTF(text, AssetCatalog::kFont, 40);
        if (!label) return nullptr;
        label->setTextColor({230, 182, 76, 255});
        label->enableOutline({230, 182, 76, 255}, 2);
        label->setPosition(300, 300);
        return driven.scene().addChild(std::move(label));
    }

    void frame() { drawnFrame(driven, gl); }
    // The label's first picture, and a few frames more: the renderer makes its later shader
    // programs in its second frame.
    void firstFrames() {
        for (int i = 0; i < 5; ++i) frame();
    }

    testsupport::DrivenDirector driven;
    testsupport::HeadlessGL* gl = nullptr;
};

struct TextChangeCase {
    const char* what;
    const char* first;               // shown before counting starts
    std::vector<const char*> texts;  // one a frame, counted
};

class LabelTextChanges : public ChangingLabelFrames,
                         public testing::WithParamInterface<TextChangeCase> {};

TEST_P(LabelTextChanges, AllocateNothingAfterTheFirstPicture) {
    const TextChangeCase& c = GetParam();
    engine::Label* label = addCoinLabel(c.first);
    ASSERT_NE(label, nullptr);
    firstFrames();
    const int rastered = label->getRasterCount();
    t_counted = true;
    for (const char* text : c.texts) {
        label->setString(text);
        frame();
    }
    t_counted = false;
    EXPECT_EQ(g_allocations.exchange(0), 0) << c.what;
    EXPECT_EQ(label->getRasterCount() - rastered, static_cast<int>(c.texts.size()))
        << c.what << ": every change was to be drawn";
}

INSTANTIATE_TEST_SUITE_P(
    TheGamesFont, LabelTextChanges,
    testing::Values(TextChangeCase{"as many digits", "8888", {"1234", "5678", "9012", "8888"}},
                    TextChangeCase{"fewer digits", "8888", {"888", "88", "8", "10"}},
                    TextChangeCase{"words of the same length",
                                   "Solved 9 / 90",
                                   {"Solved 1 / 90", "Solved 4 / 90", "Solved 0 / 40"}}));

struct CountCase {
    const char* what;
    int from;  // the label's value when counting starts
    int to;    // where it counts to
};

class CountingLabel : public ChangingLabelFrames, public testing::WithParamInterface<CountCase> {};

TEST_P(CountingLabel, AllocatesNothingAfterItsFirstFrame) {
    const CountCase& c = GetParam();
    engine::Label* label = addCoinLabel(std::to_string(c.from).c_str());
    ASSERT_NE(label, nullptr);
    firstFrames();
    // Half a second, as the HUD counts coins in; the first frame starts the action.
    label->runAction(LabelChange::create(c.from, c.to, 0.5f));
    frame();
    const int rastered = label->getRasterCount();
    t_counted = true;
    for (int i = 0; i < 40; ++i) frame();
    t_counted = false;
    EXPECT_EQ(g_allocations.exchange(0), 0) << c.what;
    EXPECT_EQ(label->getString(), std::to_string(c.to)) << c.what;
    // A picture for every value shown, one a frame at most.
    EXPECT_GE(label->getRasterCount() - rastered, std::min(std::abs(c.to - c.from), 25))
        << c.what << ": the count was not drawn";
}

INSTANTIATE_TEST_SUITE_P(TheHudsCoins, CountingLabel,
                         testing::Values(CountCase{"a level's reward", 1230, 1240},
                                         CountCase{"a video's reward", 1200, 1350},
                                         CountCase{"gaining a digit", 990, 1010},
                                         CountCase{"the first coins", 0, 10},
                                         CountCase{"spending", 1300, 1200}));

// A move and its undo played through the real touch path, in each mode, on the first level past
// the tutorials that one move does not solve: the first hint's line pulled onto its point (in
// double mode after the hold that makes a touch a drag), then the HUD's back button. The drag,
// the release and the undo, with the frames after them, allocate nothing once the board has
// shown the same move and undo before: the move's line sprites (and mirrors), step and lists
// come from what the last ones left.
class PullAndUndoFrames : public testing::TestWithParam<int> {};

TEST_P(PullAndUndoFrames, AllocateNothingOnceSeen) {
    const int mode = GetParam();
    testsupport::DrivenDirector driven;
    engine::FileUtils::setWritablePath(testsupport::tempDir());
    ASSERT_EQ(prepareGameServices(assetRoot(), false), "");
    int level = 3;  // past the tutorials
    while (level < 20 && LevelData::getTips(mode, level, 1).size() < 2) ++level;
    MyGame* game = showBoard(driven, mode, level);
    ASSERT_NE(game, nullptr);
    testsupport::HeadlessGL* gl = testsupport::HeadlessGL::get();
    auto frame = [&] { drawnFrame(driven, gl); };

    ASSERT_GE(game->getTips(1).size(), 2u) << "no level of two moves or more";
    const Tip move = game->getTips(1).front();
    const std::vector<MyLine*>& lines = game->getLineSprites();
    int index = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (sameLine(lines[i]->getLineNumber(), {move.num1, move.num2}))
            index = static_cast<int>(i);
    }
    ASSERT_NE(index, -1) << "the first hint's line is not on the board";
    const engine::Node* box = game->getGameBox();
    const engine::Vec2 grab = box->convertToWorldSpace(GameFunction::grabSpot(lines, index));
    const engine::Vec2 target =
        box->convertToWorldSpace(game->getPointSprites()[move.point]->getPosition());
    const engine::Node* back = game->getGamingLayer()->getBackButton();
    const engine::Size backSize = back->getContentSize();
    const engine::Vec2 backAt =
        back->convertToWorldSpace({backSize.width / 2, backSize.height / 2});

    engine::EventDispatcher& touches = driven.director().getEventDispatcher();
    // Counted: the frames of the drag after the grab's (which makes the marker), the release's
    // frame and those after it, the undo's press and lift and the frames after it.
    long drag = 0;
    long pull = 0;
    long undo = 0;
    auto counting = [&](long& sum, const std::function<void()>& what) {
        const long before = g_allocations.load();
        t_counted = true;
        what();
        t_counted = false;
        sum = g_allocations.load() - before;
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) frame();
    };
    auto pullAndUndo = [&] {
        const int moves = game->getTouchStats().acceptedMoves;
        touches.touchBegan(1, grab);
        frame();
        if (mode == 3) frames(8);  // held until it is a drag and grabs the line
        counting(drag, [&] {
            touches.touchMoved(1, target);
            frames(40);
        });
        counting(pull, [&] {
            touches.touchEnded(1, target);
            frames(90);
        });
        ASSERT_EQ(game->getTouchStats().acceptedMoves, moves + 1) << "the pull was refused";
        counting(undo, [&] {
            touches.touchBegan(1, backAt);
            frame();
            touches.touchEnded(1, backAt);
            frames(90);
        });
        ASSERT_EQ(game->getStepCount(), 0) << "the undo was not taken";
    };
    ASSERT_NO_FATAL_FAILURE(pullAndUndo());
    ASSERT_NO_FATAL_FAILURE(pullAndUndo());
    g_allocations = 0;
    EXPECT_EQ(drag, 0) << "while the line is dragged onto the point";
    EXPECT_EQ(pull, 0) << "from the release that makes the move";
    EXPECT_EQ(undo, 0) << "from the press on the back button";
    EXPECT_EQ(game->getHistory().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PullAndUndoFrames, testing::Values(1, 2, 3));

}  // namespace
