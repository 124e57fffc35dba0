/*
 * Pins down when scheduled callbacks run, how they end and what they let go of, with time measured
 * in driven frames of 1/60 s. The node tests add a node to the fixture's scene, schedule lambdas
 * on it and step the frames; the lambdas write into locals that the assertions read afterwards. A
 * test that records frame numbers has to advance with stepCounting, because stepping the
 * environment directly leaves the counter behind. The plain tests at the end drive a bare
 * scheduler by hand, with the address of a local int as the target.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "support/DrivenDirector.h"

namespace {

using engine::Handle;
using engine::kRepeatForever;
using engine::Node;

class SchedulerTest : public ::testing::Test {
protected:
    // The scene keeps the node alive, so the plain pointer is good only until the node is removed.
    Node* addNode() { return env.scene().addChild(Node::create()); }
    void stepCounting(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so a callback running in the very first frame records 1,
            // not 0.
            ++frame;
            env.step();
        }
    }
    testsupport::DrivenDirector env;
    int frame = 0;  // frames stepped by stepCounting
};

struct TimerCase {
    const char* name;           // what is scheduled
    float interval;             // seconds between calls
    // A value of 2 therefore means three calls in all, and 0 means a single one.
    unsigned repeat;            // calls after the first
    float delay;                // seconds before the first
    std::vector<int> expected;  // frames with a call, within the first 40
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTiming, CallsOnExpectedFrames) {
    const TimerCase& c = GetParam();
    Node* node = addNode();
    std::vector<int> calls;
    // The lambda reads the fixture's counter at call time, so the list holds the frame of each
    // call. At 60 frames a second a delay of 0.2 s is 12 frames and an interval of 0.1 s is 6,
    // which gives 12, 18, 24.
    node->schedule([&](float) { calls.push_back(frame); }, c.interval, c.repeat, c.delay, "t");
    // Long enough to show that a finished timer stays silent, and short enough that the 0.25 s
    // timer's third call, due at frame 45, is left out.
    stepCounting(40);
    EXPECT_EQ(calls, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(TimerCase{"once after 0.1 s", 0.0f, 0, 0.1f, {6}},
                      TimerCase{
                          "every 0.1 s, three times after 0.2 s", 0.1f, 2, 0.2f, {12, 18, 24}},
                      TimerCase{"every 0.25 s forever", 0.25f, kRepeatForever, 0.0f, {15, 30}},
                      TimerCase{"every frame, four calls", 0.0f, 3, 0.0f, {1, 2, 3, 4}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItWasScheduled) {
    Node* node = addNode();
    float got = 0;
    // The 30 frames below add up to 0.5 s. The callback must receive that whole span and not the
    // 1/60 s of the frame it runs in.
    node->scheduleOnce([&](float dt) { got = dt; }, 0.5f, "once");
    env.step(30);
    EXPECT_NEAR(got, 0.5f, 1e-4f);
}

TEST_F(SchedulerTest, PerFrameUpdateGetsTheFrameDelta) {
    struct Counter : Node {
        void update(float dt) override {
            ++calls;
            last = dt;
        }
        int calls = 0;
        float last = 0;
    };
    // Adding a Counter gives back a Counter pointer, so its fields can be read without a cast.
    auto* node = env.scene().addChild(std::make_shared<Counter>());
    node->scheduleUpdate();
    env.step(5);
    EXPECT_EQ(node->calls, 5);
    EXPECT_NEAR(node->last, 1.0f / 60.0f, 1e-6f);
    node->unscheduleUpdate();
    // These five frames must leave the count at 5, as the update has been taken off.
    env.step(5);
    EXPECT_EQ(node->calls, 5);
}

TEST_F(SchedulerTest, UnscheduleItselfInsideTheCallback) {
    Node* node = addNode();
    int calls = 0;
    node->schedule(
        [&](float) {
            // Removes the entry that is being run at this moment. The third call is the last,
            // although seven more frames follow.
            if (++calls == 3) {
                node->unschedule("tick");
            }
        },
        0.0f, "tick");
    env.step(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, CallbackCancelsAnotherDueInTheSameFrame) {
    Node* node = addNode();
    Node* other = addNode();
    bool otherFired = false;
    // Both timers fall due in frame 6. The test relies on this one running first, so the
    // cancellation has to reach a callback that is already due in the same pass.
    node->scheduleOnce([&](float) { other->unscheduleAllCallbacks(); }, 0.1f, "first");
    other->scheduleOnce([&](float) { otherFired = true; }, 0.1f, "second");
    env.step(20);
    EXPECT_FALSE(otherFired);
}

TEST_F(SchedulerTest, ScheduleFromInsideACallbackCountsFromThen) {
    Node* node = addNode();
    std::vector<int> calls;
    node->scheduleOnce(
        [&](float) {
            calls.push_back(frame);
            // The delay starts at the frame of the outer call: 6 + 6 = 12. Counting from the start
            // of the test would make it due at once.
            node->scheduleOnce([&](float) { calls.push_back(frame); }, 0.1f, "second");
        },
        0.1f, "first");
    stepCounting(20);
    EXPECT_EQ(calls, (std::vector<int>{6, 12}));
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainRestartsIt) {
    Node* node = addNode();
    std::vector<int> calls;
    node->scheduleOnce([&](float) { calls.push_back(frame); }, 0.1f, "hold");
    stepCounting(3);
    // Three of the six frames have passed. The new request replaces the old one and counts afresh,
    // 3 + 6 = 9; a surviving first timer would add a call at frame 6.
    node->scheduleOnce([&](float) { calls.push_back(frame); }, 0.1f, "hold");
    stepCounting(20);
    EXPECT_EQ(calls, (std::vector<int>{9}));
}

TEST_F(SchedulerTest, UnscheduleAllCancelsEveryKindAtOnce) {
    Node* node = addNode();
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.1f, "hold");
    node->scheduleOnce([&](float) { ++calls; }, 0.2f, "tap");
    env.step(2);
    // After two frames neither timer, due at frames 6 and 12, has run, and the 30 frames that
    // follow cover both.
    node->unscheduleAllCallbacks();
    env.step(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, PausedNodeWaitsAndPausedTimeDoesNotCount) {
    Node* node = addNode();
    std::vector<int> calls;
    node->scheduleOnce([&](float) { calls.push_back(frame); }, 0.1f, "once");
    stepCounting(3);
    node->pause();
    stepCounting(30);
    EXPECT_TRUE(calls.empty());
    node->resume();
    stepCounting(10);
    // Three frames count before the pause and three after it, with 30 ignored between them: 3 + 30
    // + 3 = 36.
    EXPECT_EQ(calls, (std::vector<int>{36}));
}

TEST_F(SchedulerTest, NodeRemovedInItsOwnCallbackIsSafe) {
    Node* node = addNode();
    // Does not keep the node alive, so it turns false once the node is destroyed.
    Handle<Node> handle(node);
    int calls = 0;
    node->schedule(
        [&, node](float) {
            ++calls;
            node->removeFromParent();
        },
        0.0f, "die");
    env.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle);
}

TEST_F(SchedulerTest, CallbacksOfADestroyedNodeAreGone) {
    int calls = 0;
    {
        // This local still holds the node after the scene has dropped it, so destruction comes at
        // the closing brace, before any frame is stepped.
        auto loose = Node::create();
        env.scene().addChild(loose);
        loose->schedule([&](float) { ++calls; }, 0.0f, "tick");
        loose->removeFromParent(false);  // no clean-up: only destruction ends the callback
    }
    env.step(3);
    EXPECT_EQ(calls, 0);
}

TEST(SchedulerPlain, TargetWithoutGuard) {
    engine::Scheduler scheduler;
    int owner = 0;
    int calls = 0;
    // The target serves only as an identity and the guard is left empty. A repeat of 1 allows two
    // calls, so the third update finds nothing to run and the key is no longer scheduled.
    scheduler.schedule([&](float) { ++calls; }, &owner, {}, 0.0f, 1, 0.0f, false, "k");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(scheduler.isScheduled("k", &owner));
}

// The tables are combed through only after frames that removed something: every way a
// callback can end during a frame still lets go of what it holds by the end of that frame.
TEST(SchedulerPlain, EndedCallbacksLetGoOfWhatTheyHoldByTheEndOfTheirFrame) {
    using Ending = void (*)(engine::Scheduler&, const void* target, std::shared_ptr<int> held);
    // The lambdas capture nothing, which lets them convert to plain function pointers; all they
    // need comes in as parameters.
    const struct {
        const char* what;
        Ending start;
    } cases[] = {
        {"a timer that ran its last call",
         [](engine::Scheduler& s, const void* target, std::shared_ptr<int> held) {
             // The callback's copy is the only one left once this function returns, since the
             // parameter dies with the call.
             s.schedule([held](float) {}, target, {}, 0.0f, 0, 0.0f, false, "once");
         }},
        {"a timer that unschedules itself",
         [](engine::Scheduler& s, const void* target, std::shared_ptr<int> held) {
             s.schedule([&s, target, held](float) { s.unschedule("self", target); }, target, {},
                        0.0f, kRepeatForever, 0.0f, false, "self");
         }},
        {"a per-frame update that ends itself",
         [](engine::Scheduler& s, const void* target, std::shared_ptr<int> held) {
             s.scheduleUpdate([&s, target, held](float) { s.unscheduleUpdate(target); }, target, {},
                              false);
         }},
        {"a per-frame update that puts another in its place",
         [](engine::Scheduler& s, const void* target, std::shared_ptr<int> held) {
             // The replacement holds nothing, so the value can live on only if the replaced
             // callback is kept.
             s.scheduleUpdate(
                 [&s, target, held](float) { s.scheduleUpdate([](float) {}, target, {}, false); },
                 target, {}, false);
         }},
        {"everything of a target, ended from its own update",
         [](engine::Scheduler& s, const void* target, std::shared_ptr<int> held) {
             // Due after 1 s, so the single 0.1 s update never runs it. Its copy can go only
             // through the cancellation below.
             s.schedule([held](float) {}, target, {}, 1.0f, kRepeatForever, 0.0f, false, "later");
             s.scheduleUpdate([&s, target](float) { s.unscheduleAllForTarget(target); }, target, {},
                              false);
         }},
    };
    for (const auto& c : cases) {
        engine::Scheduler scheduler;
        int owner = 0;
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = held;
        // Moved in so that the test keeps no owner of its own; the weak pointer then expires
        // exactly when the scheduler drops the callback.
        c.start(scheduler, &owner, std::move(held));
        scheduler.update(0.1f);
        EXPECT_TRUE(watch.expired()) << c.what;
    }
}

}  // namespace
