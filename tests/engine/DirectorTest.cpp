/*
 * Tests the director through scripted frames: scene changes and cross-fades, posted work, window
 * layout, reset, drawing and the driven wall clock. Scenes write their notifications to a shared
 * log, so a test can compare the exact order of events. A requested scene change takes effect only
 * in a later step, so the tests call env.step() between a request and its checks. Durations are
 * counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "support/DrivenDirector.h"
#include "support/HeadlessGL.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// A scene that logs its notifications.
class LoggingScene : public Scene {
public:
    // Keeps a plain pointer to the log, so the log must outlive the scene.
    LoggingScene(std::string label, Log* log) : label_(std::move(label)), log_(log) {}
    void onEnter() override {
        // The base class runs first in each override, so an entry is written only after the scene
        // has done its own work for that notification.
        Scene::onEnter();
        log_->push_back(label_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(label_ + ":entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log_->push_back(label_ + ":leaving");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(label_ + ":exit");
    }

private:
    std::string label_;
    Log* log_;
};

// Shared by the tests below, which use a scripted director and one log for the scenes they make.
class DirectorTest : public ::testing::Test {
protected:
    Director& director() { return env.director(); }
    std::shared_ptr<LoggingScene> makeScene(const std::string& label) {
        return std::make_shared<LoggingScene>(label, &log);
    }
    Log log;  // declared first: the director's reset still writes to it
    testsupport::DrivenDirector env;
};

TEST_F(DirectorTest, ReplaceSceneNotifiesInOrderAndReleasesTheOldScene) {
    auto a = makeScene("a");
    director().runWithScene(a);
    Handle<Scene> oldScene(a);
    // Gives up the test's own reference, so that the handle shows whether the director lets the
    // old scene go. With a still set, the scene would survive the switch.
    a.reset();
    director().replaceScene(makeScene("b"));
    EXPECT_EQ(log, (Log{"a:enter", "a:entered"})) << "the switch waits for the frame";
    // The frame performs the whole switch: the old scene leaves and exits before the new one
    // enters.
    env.step();
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "a:exit", "b:enter", "b:entered"}));
    EXPECT_FALSE(oldScene);
}

TEST_F(DirectorTest, CrossFadeHandsOverAtItsStartAndEnd) {
    auto a = makeScene("a");
    director().runWithScene(a);
    Handle<Scene> oldScene(a);
    a.reset();
    log.clear();
    auto b = makeScene("b");
    Scene* incoming = b.get();
    auto fade = TransitionCrossFade::create(0.3f, b);
    TransitionCrossFade* transition = fade.get();
    director().replaceScene(fade);
    // The first frame only starts the fade, at progress 0. The old scene has begun to leave but
    // has not exited, and the new one has entered but has not been told that the transition
    // finished.
    env.step();
    EXPECT_EQ(log, (Log{"a:leaving", "b:enter"}));
    EXPECT_TRUE(director().isSceneTransitionRunning());
    EXPECT_EQ(transition->getInScene(), incoming);
    EXPECT_EQ(transition->getOutScene(), oldScene.get());
    EXPECT_FLOAT_EQ(transition->getProgress(), 0.0f);
    // Nine frames are 0.15 s, half of the 0.3 s fade.
    env.step(9);
    EXPECT_NEAR(transition->getProgress(), 0.5f, 1e-4f);
    env.step(8);
    EXPECT_EQ(log.size(), 2u) << "still fading after 17 frames";
    // The 18th frame after the start completes 0.3 s. Only then does the old scene exit, the new
    // one become the running scene and the transition let go of the old one.
    env.step(1);
    EXPECT_EQ(log, (Log{"a:leaving", "b:enter", "a:exit", "b:entered"}));
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_FALSE(director().isSceneTransitionRunning());
    EXPECT_FALSE(oldScene);
}

TEST_F(DirectorTest, BothScenesRunTheirActionsDuringACrossFade) {
    auto a = makeScene("a");
    director().runWithScene(a);
    Node* outgoingNode = a->addChild(Node::create());
    auto b = makeScene("b");
    Node* incomingNode = b->addChild(Node::create());
    director().replaceScene(TransitionCrossFade::create(0.5f, b));
    // The fade has to start first, so that both scenes are live when their actions are added.
    env.step();
    outgoingNode->runAction(MoveBy::create(0.1f, {10, 0}));
    incomingNode->runAction(MoveBy::create(0.1f, {10, 0}));
    // Six frames are 0.1 s, the full length of both moves, while the 0.5 s fade is still under
    // way.
    env.step(6);
    EXPECT_FLOAT_EQ(outgoingNode->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(incomingNode->getPositionX(), 10.0f);
}

TEST_F(DirectorTest, TouchesAreNotDeliveredDuringATransition) {
    auto a = makeScene("a");
    director().runWithScene(a);
    auto b = makeScene("b");
    int began = 0;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, b.get());
    director().replaceScene(TransitionCrossFade::create(0.3f, b));
    // After this frame the incoming scene has entered, so its listener is held back by the running
    // transition and not by a scene that is yet to start.
    env.step();
    director().getEventDispatcher().touchBegan(0, {1, 1});
    EXPECT_EQ(began, 0);
    // Eighteen frames finish the 0.3 s fade. The next touch uses a new id because the first one
    // was never ended.
    env.step(18);
    director().getEventDispatcher().touchBegan(1, {1, 1});
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, ReplacingDuringACrossFadeFinishesItFirst) {
    director().runWithScene(makeScene("a"));
    director().replaceScene(TransitionCrossFade::create(0.3f, makeScene("b")));
    // One frame starts the fade and four more advance it by about 0.07 s, so it is well short of
    // its end when the next scene is requested.
    env.step(5);
    director().replaceScene(makeScene("c"));
    env.step();
    // The pending fade is completed first: a exits and b is told it has entered before b leaves
    // for c. No scene misses a notification, even when its fade is cut short.
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "b:enter", "a:exit", "b:entered",
                        "b:leaving", "b:exit", "c:enter", "c:entered"}));
}

TEST_F(DirectorTest, CrossFadeIntoTheRunningSceneKeepsItRunning) {
    auto a = makeScene("a");
    director().runWithScene(a);
    director().replaceScene(TransitionCrossFade::create(0.3f, a));
    // Thirty frames are 0.5 s, well past the end of the 0.3 s fade. The log still holds only the
    // first two entries, so the scene was neither exited nor entered again.
    env.step(30);
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(log, (Log{"a:enter", "a:entered"}));
}

TEST_F(DirectorTest, StoppedAnimationStepsNothing) {
    Node* node = env.scene().addChild(Node::create());
    node->runAction(FadeOut::create(0.5f));
    // Fifteen frames are 0.25 s, half of the fade, so opacity falls from 255 to 127.5, which reads
    // as 128.
    env.step(15);
    const auto frames = director().getTotalFrames();
    director().stopAnimation();
    env.step(100);
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_EQ(node->getOpacity(), 128);
    director().startAnimation();
    // The 100 steps made while stopped did not count as action time, so the fade still needs its
    // other 15 frames to reach 0.
    env.step(15);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        director().performInMainThread([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
            // Posted from posted work: waits one more frame.
            director().performInMainThread([&] { ++runs; });
        });
    });
    // Joining first makes sure that the work is posted before any check. It also shows that
    // posting alone runs nothing on the worker thread.
    worker.join();
    EXPECT_EQ(runs, 0);
    env.step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);
    env.step();
    EXPECT_EQ(runs, 2);
}

// One window shape and the visible area expected for it. The smaller of the two window-to-design
// ratios sets the scale. For 1536 x 2048 the height decides, so 1920 units go down and 1920 * 1536
// / 2048 = 1440 across.
struct FrameCase {
    float width;          // window pixels across
    float height;         // window pixels down
    float visibleWidth;   // design units across
    float visibleHeight;  // design units down
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of FrameCase. It
// makes failures show the window size.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

// Adds GetParam to the ordinary fixture, so that the layout cases run with the same scripted
// director.
class DirectorFrameSize : public DirectorTest, public ::testing::WithParamInterface<FrameCase> {};

// The whole 1080 x 1920 design area stays visible on every shape: taller windows show more
// height, wider ones more width, and a 9:16 window of any pixel size shows exactly the design.
TEST_P(DirectorFrameSize, FitInsidePolicy) {
    const FrameCase& c = GetParam();
    director().setFrameSize(c.width, c.height);
    EXPECT_FLOAT_EQ(director().getVisibleSize().width, c.visibleWidth);
    EXPECT_FLOAT_EQ(director().getVisibleSize().height, c.visibleHeight);
    EXPECT_EQ(director().getWinSize(), director().getVisibleSize());
    // The viewport fills the whole window, without bars, because the visible area has taken on the
    // window's shape.
    const Rect viewport = director().getViewportInFrame();
    EXPECT_NEAR(viewport.origin.x, 0.0f, 1e-3);
    EXPECT_NEAR(viewport.origin.y, 0.0f, 1e-3);
    EXPECT_NEAR(viewport.size.width, c.width, 1e-3);
    EXPECT_NEAR(viewport.size.height, c.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorFrameSize,
    ::testing::Values(FrameCase{1080, 1920, 1080, 1920}, FrameCase{540, 960, 1080, 1920},
                      FrameCase{1080, 2400, 1080, 2400}, FrameCase{443, 960, 1080, 2340.4062f},
                      FrameCase{1080, 2520, 1080, 2520}, FrameCase{1536, 2048, 1440, 1920},
                      FrameCase{1200, 1200, 1920, 1920}, FrameCase{1920, 1080, 3413.3333f, 1920}));

TEST_F(DirectorTest, WindowPixelsConvertToDesignUnits) {
    director().setFrameSize(540, 960);
    // Window y runs down and design y runs up, so the top edge becomes 1920. The window is half
    // the design size, which turns x 270 into 540.
    const Vec2 p = director().convertToDesign({270, 0});
    EXPECT_FLOAT_EQ(p.x, 540.0f);
    EXPECT_FLOAT_EQ(p.y, 1920.0f);
    director().setFrameSize(0, 0);  // refused
    EXPECT_FLOAT_EQ(director().getFrameSize().width, 540.0f);
}

// A window resized under a laid-out scene keeps the scene's visible area; the picture sits
// centred with bars, and a click lands on the design point drawn under it.
TEST_F(DirectorTest, AResizedWindowKeepsTheVisibleAreaAndTouchesFollowThePicture) {
    director().setFrameSize(540, 960);
    // The scale stays at 0.5 and the picture 540 pixels wide, which leaves (1000 - 540) / 2 = 230
    // pixels on each side.
    director().resizeFrame(1000, 960);  // wider: bars left and right
    EXPECT_EQ(director().getVisibleSize(), (Size{1080, 1920}));
    const Rect wide = director().getViewportInFrame();
    EXPECT_FLOAT_EQ(wide.origin.x, 230.0f);
    EXPECT_FLOAT_EQ(wide.size.width, 540.0f);
    // The left bar is taken off before scaling: (500 - 230) / 0.5 = 540.
    const Vec2 centre = director().convertToDesign({500, 480});
    EXPECT_FLOAT_EQ(centre.x, 540.0f);
    EXPECT_FLOAT_EQ(centre.y, 960.0f);
    const Vec2 corner = director().convertToDesign({230, 960});
    EXPECT_FLOAT_EQ(corner.x, 0.0f);
    EXPECT_FLOAT_EQ(corner.y, 0.0f);

    // Width now limits the scale to 270 / 1080 = 0.25. The picture is 1920 * 0.25 = 480 pixels
    // high, with (960 - 480) / 2 = 240 above and below.
    director().resizeFrame(270, 960);  // narrower: bars above and below
    const Rect tall = director().getViewportInFrame();
    EXPECT_FLOAT_EQ(tall.origin.y, 240.0f);
    EXPECT_FLOAT_EQ(tall.size.height, 480.0f);
    const Vec2 top = director().convertToDesign({270, 240});
    EXPECT_FLOAT_EQ(top.x, 1080.0f);
    EXPECT_FLOAT_EQ(top.y, 1920.0f);

    // Laying out again (a new design resolution) follows the last shape laid out for, not
    // the resized window.
    director().setDesignResolutionSize(1080, 1920);
    // A layout for the resized 270 x 960 window would have been 3840 units high instead.
    EXPECT_EQ(director().getVisibleSize(), (Size{1080, 1920}));
}

TEST_F(DirectorTest, NewScenesAreSizedToTheWindow) {
    director().setFrameSize(1200, 1600);
    auto scene = Scene::create();
    // The width follows the window's shape: 1920 * 1200 / 1600 = 1440.
    EXPECT_FLOAT_EQ(scene->getContentSize().width, 1440.0f);
    EXPECT_EQ(scene->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(scene->getBoundingBox().origin, (Vec2{0, 0}));
}

TEST_F(DirectorTest, ResetEndsTheSceneAndForgetsEverything) {
    auto a = makeScene("a");
    director().runWithScene(a);
    Node* node = a->addChild(Node::create());
    node->runAction(FadeOut::create(1.0f));
    // The test still holds the scene through a, so this node outlives the reset. The timer must
    // therefore be cancelled by the reset itself, not by the node's destruction.
    node->scheduleOnce([](float) { FAIL() << "must not fire after reset"; }, 0.1f, "x");
    director().getEventDispatcher().addCustomEventListener(
        "e", [](EventCustom*) { FAIL() << "must not be heard after reset"; });
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "a:exit");
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
    // Driven mode is set again before stepping, so that the 20 frames cover a known 0.33 s, well
    // beyond the 0.1 s delay of the old timer.
    director().getClock().setMode(Clock::Mode::Driven);
    director().runWithScene(Scene::create());
    env.step(20);
    director().getEventDispatcher().dispatchCustomEvent("e");
}

TEST_F(DirectorTest, DrawsTheRunningSceneOnlyWithARenderer) {
    // Counts how often it is drawn, which tells drawn frames from frames that ran logic only.
    struct Counting : Node {
        void draw(Renderer&, const AffineTransform&) override { ++draws; }
        int draws = 0;
    };
    auto* node = env.scene().addChild(std::make_shared<Counting>());
    env.step(2);
    EXPECT_EQ(node->draws, 0) << "logic only";
    TL_REQUIRE_GL(gl);
    director().setRenderer(&gl->renderer());
    env.step(3);
    EXPECT_EQ(node->draws, 3);
    // Stopping the animation stops drawing too, so the count stays at 3.
    director().stopAnimation();
    env.step(3);
    EXPECT_EQ(node->draws, 3);
    // The director was given a plain pointer, so it is cleared before the fixture is torn down.
    director().setRenderer(nullptr);
}

TEST_F(DirectorTest, WallClockIsDrivenByTheFrames) {
    const TimeOfDay before = director().getClock().timeOfDay();
    // Ninety frames of 1/60 s make 1.5 s.
    env.step(90);
    const TimeOfDay after = director().getClock().timeOfDay();
    // The difference in microseconds may be negative, and the sum still holds. From 10 s 800'000
    // to 12 s 300'000 it is 2'000'000 - 500'000 = 1'500'000.
    const long long micros =
        (after.seconds - before.seconds) * 1'000'000LL + (after.microseconds - before.microseconds);
    EXPECT_EQ(micros, 1'500'000);
}

}  // namespace
