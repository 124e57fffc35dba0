/*
 * Plays a board from a test without a player: it prepares the game's services, opens a level in
 * the scene, turns gestures into touches on the event dispatcher and advances frames by hand. The
 * constructor sets process-wide state such as the writable folder, sound player, platform bridge
 * and event observer, and the destructor takes it down, so sessions should follow one another and
 * not overlap. The usual order is to check ok(), open a level, settle it, then drag or tap. Raw
 * touches do not advance a frame themselves, so the caller steps to let the board react.
 */
#include "BoardSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "audio/MySound.h"
#include "core/LevelData.h"
#include "core/board/GameServices.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/WatchVideoBox.h"
#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/StaticMethodBridge.h"
#include "engine/events/EventDispatcher.h"
#include "host/AdmobAds.h"
#include "host/HostAnswers.h"
#include "host/HostHooks.h"
#include "host/VideoAds.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "support/NodeCentre.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TempDir.h"
#include "widgets/LayerShield.h"

namespace fs = std::filesystem;

namespace {

// Two ids, so that a second touch can begin while the first finger is still down.
constexpr int kFinger = 3;
constexpr int kSecondFinger = 4;

// Without the variable the path is relative, so the tests must then run from the folder that holds
// the assets.
fs::path assetRoot() {
    const char* root = std::getenv("TANGLOOM_ASSETS");
    return root ? fs::path(root) : fs::path("assets");
}

}  // namespace

std::string BoardSession::fixtureLevels() {
    const char* source = std::getenv("TANGLOOM_SOURCE_DIR");
    return (fs::path(source ? source : ".") / "tests" / "board" / "board_levels.plist").string();
}

// Gives an empty string when the file is absent, which tests use to skip themselves. The
// error_code form of exists() reports a failed lookup as absent and does not throw.
std::string BoardSession::gameLevels() {
    const std::string path = LevelData::levelFilePath(assetRoot().string());
    std::error_code ec;
    return fs::exists(path, ec) ? path : std::string();
}

// Writes a copy of the fixture with the first match replaced; later matches stay as they are. Text
// that is not found gives an empty path, so an edit that no longer fits the fixture shows up and
// does not quietly test the unedited levels.
std::string BoardSession::editedFixtureLevels(const std::string& name, const std::string& find,
                                              const std::string& replace) {
    std::ifstream in(fixtureLevels());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(find);
    if (at == std::string::npos) return {};
    text.replace(at, find.size(), replace);
    const fs::path file = testsupport::tempDir() / name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << text;
    return file.string();
}

// A static function with the session passed as a pointer, because the observer is registered as a
// plain function with one context argument.
void BoardSession::record(std::string_view line, void* self) {
    static_cast<BoardSession*>(self)->events.emplace_back(line);
}

BoardSession::BoardSession(const std::string& levelFile) {
    folder_ =
        fs::temp_directory_path() /
        ("tangloom_board_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Set before the services are prepared, so that files written from then on go to this
    // session's folder.
    engine::FileUtils::setWritablePath(folder_);
    sound_ = std::make_shared<RecordingSoundPlayer>();
    MySound::setPlayer(sound_);

    answerMessenger(false);
    HostHooks::clearAll();

    // The game's own level file is loaded with the default arguments; another file has to bring
    // its path and its level counts along.
    const bool own = levelFile == gameLevels();
    error_ = own ? prepareGameServices(assetRoot(), false)
                 : prepareGameServices(assetRoot(), false, levelFile, {8, 3, 3});
    if (!error_.empty()) return;
    // Registered last, so events starts without anything logged during the set-up.
    engine::EventLog::setObserver(&BoardSession::record, this);
}

// Builds a whole new bridge and puts it in place of the old one, so a test can change the answer
// midway. The ad and share calls do nothing here; the end of an ad is reported from step().
void BoardSession::answerMessenger(bool installed) {
    auto bridge = std::make_shared<engine::DesktopMethodBridge>();
    const std::string host = "com/vorlanti/tangloom/AppActivity";
    bridge->registerVoid(host, "showUnityAds", "()V", [](auto) {});
    bridge->registerVoid(host, "showAdmobInterstitialAds", "()V", [](auto) {});
    bridge->registerVoid(host, "shareNormal", "()V", [](auto) {});
    bridge->registerVoid(host, "shareWeixin", "()V", [](auto) {});
    bridge->registerBool(host, "checkHaveWeixin", "()Z", [installed](auto) { return installed; });
    engine::StaticMethodBridge::setPlatform(bridge);
}

// The observer goes first, so that nothing the board logs while leaving reaches a session being
// destroyed. The scene is emptied while hooks, bridge and sound player are still in place, since
// the board may use them on its way out. The last removal takes an error_code because a destructor
// must not throw.
BoardSession::~BoardSession() {
    engine::EventLog::setObserver(nullptr, nullptr);
    director_.scene().removeAllChildren();
    HostHooks::clearAll();
    engine::StaticMethodBridge::setPlatform(nullptr);
    MySound::setPlayer(nullptr);
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

MyGame* BoardSession::open(int mode, int level, int progress) {
    // The game never has two boards in its running scene: a level opens in a scene of its own
    // that replaces the last. A board left beside the new one would still be drawn, and its
    // touch layer, which hands every touch to the newest board, would make each grab twice
    // over and leave the first grab's rings and marker behind. It goes first, so that its
    // exit cannot undo what the new board's set-up records.
    director_.scene().removeAllChildren();
    // create() takes no arguments, so mode, level and progress have to be in GameData before it
    // runs. Modes 2 and 3 are unlocked each time, so that a test can open either without earning
    // it.
    GameData::setMode(mode);
    GameData::setLevel(level);
    GameData::setProgress(mode, progress);
    GameData::setIsUnlock(2, true);
    GameData::setIsUnlock(3, true);
    auto game = MyGame::create();
    if (!game) return nullptr;
    // The scene owns the board. The returned pointer holds until the next open() or the end of the
    // session.
    MyGame* raw = director_.scene().addChild(std::move(game));
    return raw;
}

MyGame* BoardSession::game() const {
    return MyGame::sharedGame();
}

// Answers a waiting ad before the frame runs, so the game goes on in that same frame. A test that
// wants to see the game waiting switches off interstitialFinishes or videoFinishes.
void BoardSession::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (interstitialFinishes && AdmobAds::isAwaitingAnswer())
            HostAnswers::interstitialFinished();
        if (videoFinishes && VideoAds::isAwaitingAnswer()) HostAnswers::videoFinished();
        if (autoplay) auto_.step();
        director_.step();
    }
}

// Settled means three things at once: the automatic player is idle, no shield layer lies over the
// board, and the game box runs no action. The test comes before the step, so a board at rest costs
// no frame. It steps the director directly, so no ads are answered and no autoplay happens while
// it waits.
bool BoardSession::settle(int limit) {
    for (int i = 0; i < limit; ++i) {
        if (auto_.isIdle()) {
            MyGame* g = game();
            bool shielded = false;
            for (const auto& child : g->getChildren()) {
                if (dynamic_cast<LayerShield*>(child.get())) shielded = true;
            }
            if (!shielded && g->getGameBox()->getNumberOfRunningActions() == 0) return true;
        }
        director_.step();
    }
    return false;
}

// Point positions are local to the game box, while touches are given in world coordinates, so the
// box's own offset and scale must be applied.
engine::Vec2 BoardSession::screenOfPoint(int n) const {
    return game()->getGameBox()->convertToWorldSpace(game()->getPointSprites()[n]->getPosition());
}

// The middle is the spot farthest from both ends, where a touch would be refused. The index must
// be one that lineIndex() found, not its -1.
engine::Vec2 BoardSession::screenOfLineMiddle(int index) const {
    const MyLine* line = game()->getLineSprites()[index];
    return game()->getGameBox()->convertToWorldSpace((line->getV1() + line->getV2()) * 0.5f);
}

void BoardSession::down(engine::Vec2 at) {
    engine::Director::getInstance().getEventDispatcher().touchBegan(kFinger, at);
}
void BoardSession::move(engine::Vec2 at) {
    engine::Director::getInstance().getEventDispatcher().touchMoved(kFinger, at);
}
void BoardSession::up(engine::Vec2 at) {
    engine::Director::getInstance().getEventDispatcher().touchEnded(kFinger, at);
}

// Down and up fall within one frame, unlike tap(), which lets a frame pass between them. A missing
// node fails the test and returns, so the run goes on.
void BoardSession::press(const engine::Node* node) {
    if (node == nullptr) {
        ADD_FAILURE() << "nothing to press";
        return;
    }
    const engine::Vec2 at = testsupport::centreOf(node);
    down(at);
    up(at);
    step();
}

void BoardSession::tap(engine::Vec2 at) {
    down(at);
    step();
    up(at);
    step();
}

void BoardSession::tap(const engine::Node* node) {
    if (node == nullptr) {
        ADD_FAILURE() << "nothing to tap";
        return;
    }
    tap(testsupport::centreOf(node));
}

// Uses its own id, so it can be called while the first finger holds a line.
void BoardSession::tapWithSecondFinger(const engine::Node* node) {
    if (node == nullptr) {
        ADD_FAILURE() << "nothing to tap";
        return;
    }
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    const engine::Vec2 at = testsupport::centreOf(node);
    events.touchBegan(kSecondFinger, at);
    step();
    events.touchEnded(kSecondFinger, at);
    step();
}

MyGame* BoardSession::solveFixtureLevelThree(int progress) {
    MyGame* board = open(1, 3, progress);
    if (board == nullptr) {
        ADD_FAILURE() << "normal level 3 does not open";
        return nullptr;
    }
    EXPECT_TRUE(settle());
    drag(0, 12);
    EXPECT_TRUE(awaitFinishBox());
    return board;
}

bool BoardSession::awaitFinishBox(int limit) {
    GamingLayer* hud = game()->getGamingLayer();
    for (int i = 0; i < limit && !hud->getFinishBox(); ++i) {
        if (WatchVideoBox* offer = WatchVideoBox::sharedBox()) {
            // An offer to watch a video can come before the finish box. It gets 30 frames to open
            // and is then declined, as the finish box would otherwise not follow.
            step(30);
            offer->onNotWatchTouch();
        }
        step();
    }
    if (!hud->getFinishBox()) return false;
    step(30);  // open, shield gone
    return true;
}

int BoardSession::lineIndex(int a, int b) const {
    const auto& lines = game()->getLineSprites();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (sameLine(lines[i]->getLineNumber(), {a, b})) return i;
    }
    return -1;
}

// Both ends of the path are worked out before the touch, so movement on the board cannot bend it.
// The finger covers the way in six equal moves, one a frame: 60 units become 10 per frame. In
// double mode it first rests 8 frames. It is left down at the target.
void BoardSession::pullTowards(int index, int target) {
    const engine::Vec2 from = screenOfLineMiddle(index);
    const engine::Vec2 to = screenOfPoint(target);
    down(from);
    step(game()->getMode() == 3 ? 8 : 1);
    for (int i = 1; i <= 6; ++i) {
        move(from + (to - from) * (static_cast<float>(i) / 6.0f));
        step();
    }
}

// Leaves the finger down, so the caller must end the touch with up().
void BoardSession::hold(int index, int target) {
    pullTowards(index, target);
    step(60);
}

void BoardSession::drag(int index, int target, int settleFrames) {
    pullTowards(index, target);
    const engine::Vec2 to = screenOfPoint(target);
    for (int i = 0; i < settleFrames; ++i) {
        // Nothing was grabbed: there is no marker to wait for.
        if (!game()->getIsTouching() || game()->getIsReleased()) break;
        // Near is not enough: a marker 0.5 units away but still fast is only passing through, so
        // its speed must drop too. If this never happens, the finger is lifted after settleFrames
        // anyway.
        if (game()->getTouchPointIndex() == target &&
            game()->markerDistanceToSnappedPoint() < 1.0f && game()->markerSpeed() < 6.0f)
            break;
        step();
    }
    up(to);
    step();
}

// Both taps land on the same spot and last two frames each; gapFrames sets the pause between them,
// so a test can try pauses that are too long.
void BoardSession::doubleTap(engine::Vec2 at, int gapFrames) {
    down(at);
    step(2);
    up(at);
    step(gapFrames);
    down(at);
    step(2);
    up(at);
    step();
}
