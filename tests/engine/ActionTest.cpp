/*
 * Runs actions on nodes and checks the node's state after a counted number of frames or seconds.
 * Tests built on the driven scene add nodes to it and advance a clock that makes 60 frames a
 * second, so a duration in seconds times 60 gives the frame an action must end on. The left-over
 * and reverse tests use no scene: they start an action on a node by hand and pass it one large
 * step, which may overshoot a part's end. The easing table checks the curves as plain functions.
 * The later groups stop, remove or add actions from callbacks, while a frame is still being worked
 * through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "support/DrivenDirector.h"

namespace {

using namespace engine;

// Slack for positions summed up over many float steps; some end values are checked more tightly
// with EXPECT_FLOAT_EQ.
constexpr float kTol = 1e-3f;

class ActionTest : public ::testing::Test {
protected:
    // The scene keeps the node, so the returned pointer is good only until the node is removed.
    // Tests that remove a node watch it through a Handle instead.
    Node* addNode() { return env.scene().addChild(Node::create()); }
    // Built anew for each test, so a test starts with an empty scene.
    testsupport::DrivenDirector env;
};

// --- timing on the driven clock ----------------------------------------------------------

struct TimingCase {
    const char* name;                               // what runs
    // A factory, so that the action is created inside the test body, once the driven director
    // exists.
    std::function<std::shared_ptr<Action>()> make;  // the action
    // Seconds times 60: 0.3 s gives 18.
    int frames;                                     // frames until it is done
};

// gtest finds this by argument lookup; without it a failing case would be shown as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because ActionTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class ActionTiming : public ActionTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ActionTiming, EndsOnTheFrameItsDurationHasPassed) {
    const TimingCase& c = GetParam();
    Node* node = addNode();
    node->runAction(c.make());
    int frames = 0;
    // The cap turns an action that never ends into a failed count of 1000 instead of a hang.
    while (node->getNumberOfRunningActions() > 0 && frames < 1000) {
        env.step();
        ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
}

// The generated test names use the index, since gtest accepts no spaces or dots in a name and the
// case names have both.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTiming,
    ::testing::Values(
        TimingCase{"fade 0.3 s", [] { return FadeOut::create(0.3f); }, 18},
        TimingCase{"delay 0.1 s", [] { return DelayTime::create(0.1f); }, 6},
        TimingCase{"move 0.5 s",
                   [] {
                       return MoveBy::create(0.5f, {10, 0});
                   },
                   30},
        TimingCase{
            "two 0.25 s in sequence",
            [] { return Sequence::create(DelayTime::create(0.25f), DelayTime::create(0.25f)); },
            30},
        TimingCase{"spawn lasts as long as its longest part",
                   [] { return Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.3f, 2)); },
                   18},
        TimingCase{"repeat 3 × 0.1 s", [] { return Repeat::create(DelayTime::create(0.1f), 3); },
                   18},
        TimingCase{"eased 1.5 s",
                   [] {
                       // Easing bends the progress but not the duration: 1.5 s still takes 90
                       // frames.
                       return EaseInOut::create(MoveBy::create(1.5f, {100, 0}), 3.5f);
                   },
                   90},
        TimingCase{"instant",
                   [] {
                       // Carried out by the first step and not inside runAction, hence one frame
                       // and not none.
                       return Place::create({1, 1});
                   },
                   1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(ActionTest, ProgressFollowsTheClockFrameByFrame) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, {300, 0}));
    // 15 frames are 0.25 s, half the duration, so half of the 300.
    env.step(15);
    EXPECT_NEAR(node->getPositionX(), 150, kTol);
    env.step(15);
    EXPECT_NEAR(node->getPositionX(), 300, kTol);
}

TEST_F(ActionTest, ActionStartedDuringAFrameIsNotChargedForTheFrameBeforeIt) {
    Node* node = addNode();
    Node* other = addNode();
    // Started from a scheduled callback, i.e. in the middle of a frame.
    node->scheduleOnce([other](float) { other->runAction(FadeOut::create(0.3f)); }, 0.1f, "go");
    // The callback comes due at 0.1 s, which is frame 6, and starts the fade within that frame.
    env.step(6);
    ASSERT_EQ(other->getNumberOfRunningActions(), 1u);
    // The fade needs 18 whole frames after the one it was started in: still running after 17, done
    // after one more. If frame 6 counted as well, it would be over here already.
    env.step(17);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    env.step(1);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getOpacity(), 0);
}

// --- easing -------------------------------------------------------------------------------

struct EaseCase {
    EaseCurve curve;  // the shape
    float rate;       // exponent of power curves
    float t;          // input progress
    float expected;   // eased progress
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "curve " << static_cast<int>(c.curve) << " at " << c.t;
}

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, KnownPoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(applyEase(c.curve, c.rate, c.t), c.expected, 1e-5f);
}

// The in-out curves squeeze the in curve into the first half and mirror it in the second:
// PowerInOut with 3.5 at 0.25 is 0.5 × 0.5^3.5 = 0.0441942, and at 0.75 it is 1 minus that.
// PowerOut takes the inverse exponent, 0.25^(1/2) = 0.5. ExponentialIn at 0.5 is 2^-5 = 0.03125,
// but at 0 the bare formula would give 2^-10, about 0.001, so the exact 0 has to be pinned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Easing,
    ::testing::Values(EaseCase{EaseCurve::ExponentialIn, 1, 0.0f, 0.0f},
                      EaseCase{EaseCurve::ExponentialIn, 1, 0.5f, 0.03125f},
                      EaseCase{EaseCurve::ExponentialIn, 1, 1.0f, 1.0f},
                      EaseCase{EaseCurve::ExponentialOut, 1, 0.0f, 0.0f},
                      EaseCase{EaseCurve::ExponentialOut, 1, 0.5f, 0.96875f},
                      EaseCase{EaseCurve::ExponentialOut, 1, 1.0f, 1.0f},
                      EaseCase{EaseCurve::ExponentialInOut, 1, 0.25f, 0.015625f},
                      EaseCase{EaseCurve::ExponentialInOut, 1, 0.75f, 0.984375f},
                      EaseCase{EaseCurve::ExponentialInOut, 1, 1.0f, 1.0f},
                      EaseCase{EaseCurve::SineIn, 1, 0.5f, 0.2928932f},
                      EaseCase{EaseCurve::SineOut, 1, 0.5f, 0.7071068f},
                      EaseCase{EaseCurve::SineInOut, 1, 0.25f, 0.1464466f},
                      EaseCase{EaseCurve::SineInOut, 1, 0.5f, 0.5f},
                      EaseCase{EaseCurve::SineOut, 1, 1.0f, 1.0f},
                      EaseCase{EaseCurve::PowerIn, 2, 0.5f, 0.25f},
                      EaseCase{EaseCurve::PowerIn, 1.5f, 0.25f, 0.125f},
                      EaseCase{EaseCurve::PowerOut, 2, 0.25f, 0.5f},
                      EaseCase{EaseCurve::PowerInOut, 3.5f, 0.25f, 0.0441942f},
                      EaseCase{EaseCurve::PowerInOut, 3.5f, 0.75f, 0.9558058f},
                      EaseCase{EaseCurve::PowerInOut, 3.5f, 1.0f, 1.0f}));

TEST_F(ActionTest, EasedMoveUsesTheCurve) {
    Node* node = addNode();
    node->runAction(EaseSineOut::create(MoveBy::create(1.0f, {100, 0})));
    // Half the time gives sin(45°) = 0.7071 of the way; the tolerance is wider because the
    // distance multiplies the curve's error by 100.
    env.step(30);
    EXPECT_NEAR(node->getPositionX(), 70.71068f, 1e-2f);
    env.step(30);
    // The curve must return 1 at the end, or the node would stop short of its goal.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

// --- left-over time -----------------------------------------------------------------------

TEST(ActionLeftOver, SequenceCarriesIntoTheNextAction) {
    auto node = Node::create();
    auto seq = Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.25f, {0, 100}));
    seq->startWithTarget(node.get());
    // The first move uses 0.25 s and passes on 0.05 s, a fifth of the second move, so y is 20.
    seq->step(0.3f);
    EXPECT_NEAR(node->getPositionX(), 100, kTol);
    EXPECT_NEAR(node->getPositionY(), 20, kTol) << "the second move is 0.05 s in";
    EXPECT_FALSE(seq->isDone());
    seq->step(0.2f);
    EXPECT_TRUE(seq->isDone());
    EXPECT_NEAR(node->getPositionY(), 100, kTol);
}

TEST(ActionLeftOver, SpawnFinishesShortPartsAndContinuesLongOnes) {
    auto node = Node::create();
    auto spawn = Spawn::create(MoveBy::create(0.2f, {100, 0}), FadeOut::create(0.4f));
    spawn->startWithTarget(node.get());
    // The move ended at 0.2 s and stays at its end, while the fade is at 0.3 / 0.4 = 75 %. That
    // leaves 255 × 0.25 = 63.75, rounded to 64.
    spawn->step(0.3f);
    EXPECT_NEAR(node->getPositionX(), 100, kTol);
    EXPECT_EQ(node->getOpacity(), 64);  // a quarter of the fade left
}

TEST(ActionLeftOver, RepeatForeverCarriesOvershootIntoTheNextRound) {
    auto node = Node::create();
    auto loop = RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {-10, 0})));
    loop->startWithTarget(node.get());
    // One round of 0.2 s brings the node back to 0; the remaining 0.05 s is half of the next
    // round's first move, so x is 5.
    loop->step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 5, kTol);
    EXPECT_FALSE(loop->isDone());
}

TEST_F(ActionTest, InstantActionsInASequenceRunInTheSameFrame) {
    Node* node = addNode();
    std::vector<std::string> calls;
    node->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back("a"); }),
        CallFunc::create([&] { calls.push_back("b"); }), MoveBy::create(0.1f, {60, 0})));
    env.step(5);
    EXPECT_TRUE(calls.empty());
    // Frame 6 ends the delay, and both callbacks run in it, in order. The move starts with no time
    // left over, so x is still 0; the next frame is a sixth of 0.1 s and gives 10.
    env.step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(node->getPositionX(), 0, kTol);
    env.step(1);
    EXPECT_NEAR(node->getPositionX(), 10, kTol);
}

TEST_F(ActionTest, RepeatForeverCallsOncePerRound) {
    Node* node = addNode();
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++count; }))));
    // Ten rounds of 6 frames. If the callback cost a frame of its own, a round would take 7 and
    // the count would be 8.
    env.step(60);
    EXPECT_EQ(count, 10);
}

// --- individual actions -------------------------------------------------------------------

TEST_F(ActionTest, SimultaneousMovesAddUp) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 50}));
    // Each move adds its own change to the position, so neither overwrites the other's axis.
    env.step(15);
    EXPECT_NEAR(node->getPositionX(), 50, kTol);
    EXPECT_NEAR(node->getPositionY(), 25, kTol);
    env.step(15);
    EXPECT_NEAR(node->getPositionX(), 100, kTol);
    EXPECT_NEAR(node->getPositionY(), 50, kTol);
}

TEST_F(ActionTest, MoveToKeepsAMoveByRunningAlongside) {
    Node* node = addNode();
    // The target has y 0, yet y must end at 40: MoveTo has to add its change too, and not write
    // the whole position each frame.
    node->runAction(MoveTo::create(0.5f, {200, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 40}));
    env.step(30);
    EXPECT_NEAR(node->getPositionX(), 200, kTol);
    EXPECT_NEAR(node->getPositionY(), 40, kTol);
}

TEST_F(ActionTest, ScaleRotateFadeReachTheirEnds) {
    Node* node = addNode();
    node->setScale(2);
    node->setRotation(350);
    // Factors on the current scale of 2: x ends at 2 × 1.5 = 3, y at 2 × 0.5 = 1.
    node->runAction(ScaleBy::create(0.2f, 1.5f, 0.5f));
    node->runAction(RotateTo::create(0.2f, 10));
    node->runAction(FadeTo::create(0.2f, 153));
    env.step(6);
    // The turn goes the short way: 350 → 360 → 370 visually, i.e. +20 in all.
    EXPECT_NEAR(node->getRotation(), 360, kTol);
    env.step(6);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    // The final angle is the one asked for, 10, and not the 370 that the turn ran through.
    EXPECT_FLOAT_EQ(node->getRotation(), 10.0f);
    EXPECT_EQ(node->getOpacity(), 153);
}

TEST(ActionReverse, ReversesWhereDefined) {
    auto node = Node::create();
    node->setPosition(5, 5);
    // The offset is negated to {-10, 5}, which takes the node from (5, 5) to (-5, 10).
    auto back = MoveBy::create(0.1f, {10, -5})->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.1f);
    back->startWithTarget(node.get());
    back->step(0.1f);
    EXPECT_NEAR(node->getPositionX(), -5, kTol);
    EXPECT_NEAR(node->getPositionY(), 10, kTol);
    // A move to a fixed point has no defined way back, so reverse() gives null and callers must
    // check for it. A sequence whose parts can be reversed gives a real action.
    EXPECT_EQ(MoveTo::create(0.1f, {1, 1})->reverse(), nullptr);
    EXPECT_NE(Sequence::create(FadeIn::create(0.1f), RotateBy::create(0.1f, 5))->reverse(),
              nullptr);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    // Serves only as a template: each node runs its own clone, so the two can stand at different
    // points in time.
    auto appear = Spawn::create(ScaleTo::create(0.3f, 1.0f), FadeIn::create(0.3f));
    Node* a = addNode();
    Node* b = addNode();
    a->setOpacity(0);
    b->setOpacity(0);
    a->runAction(appear->clone());
    env.step(9);
    b->runAction(appear->clone());
    // a has had its 18 frames and is opaque; b has had 9, and half of 255 rounds to 128.
    env.step(9);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_EQ(b->getOpacity(), 128);
}

TEST_F(ActionTest, ShowHidePlaceCallFunc) {
    Node* node = addNode();
    bool called = false;
    node->runAction(Sequence::create(Hide::create(), Place::create({7, 8}),
                                     CallFunc::create([&] { called = true; })));
    // One frame is enough for all three, as none of them takes time.
    env.step();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), (Vec2{7, 8}));
    EXPECT_TRUE(called);
}

// --- management ---------------------------------------------------------------------------

TEST_F(ActionTest, TaggedActionCanBeFoundAndCancelled) {
    Node* node = addNode();
    bool fired = false;
    // The pointer refers to the running action and isn't used again after the stop below.
    Action* pending = node->runAction(
        Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { fired = true; })));
    pending->setTag(14);
    EXPECT_EQ(node->getActionByTag(14), pending);
    env.step(10);
    node->stopActionByTag(14);
    EXPECT_EQ(node->getActionByTag(14), nullptr);
    // Goes well past the 18 frames the delay would have needed, so a sequence still alive would
    // have fired.
    env.step(30);
    EXPECT_FALSE(fired);
}

TEST_F(ActionTest, StopAllActionsFromInsideACallback) {
    Node* node = addNode();
    int after = 0;
    // The callback stops the very sequence that is running it, so the second callback must not
    // follow, even though it would be due in the same frame.
    node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(MoveBy::create(1.0f, {10, 0}));
    env.step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausedNodeHoldsItsActionsAndOwesNothingAfterwards) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, {300, 0}));
    env.step(15);
    node->pause();
    // Paused frames are dropped, not saved up: the move makes 10 per frame, so one frame after
    // resuming x is 160 and not the full 300.
    env.step(100);
    EXPECT_NEAR(node->getPositionX(), 150, kTol);
    node->resume();
    env.step(1);
    EXPECT_NEAR(node->getPositionX(), 160, kTol);
}

TEST_F(ActionTest, ActionOnANodeOutsideTheSceneWaitsUntilItEnters) {
    auto loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, {300, 0}));
    // These ten frames don't count towards the move; its 0.5 s begin when the node enters the
    // scene, so 15 frames later it is halfway.
    env.step(10);
    EXPECT_NEAR(loose->getPositionX(), 0, kTol);
    env.scene().addChild(loose);
    env.step(15);
    EXPECT_NEAR(loose->getPositionX(), 150, kTol);
}

// --- lifetime -----------------------------------------------------------------------------

TEST_F(ActionTest, NodeRemovedByItsOwnActionIsReleasedSafely) {
    Node* node = addNode();
    // Doesn't keep the node alive, and tests false once the node is gone.
    Handle<Node> handle(node);
    int later = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&] { ++later; })));
    // A second action on the same node, so the removal also has to drop one that isn't running the
    // callback.
    node->runAction(RotateBy::create(1.0f, 90));
    env.step(6);
    EXPECT_FALSE(handle) << "released once its action returned";
    EXPECT_EQ(later, 0) << "removal with clean-up ends its actions";
    // No check follows; these frames only have to pass with the node gone.
    env.step(10);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequence) {
    Node* node = addNode();
    Handle<Node> handle(node);
    node->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
    // 0.2 s are 12 frames: the node is still there after 11 and gone after the next.
    env.step(11);
    EXPECT_TRUE(handle);
    env.step(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(env.scene().getChildrenCount(), 0u);
}

TEST_F(ActionTest, CallbackMayDestroyAnotherNodeWithRunningActions) {
    Node* a = addNode();
    Node* b = addNode();
    Handle<Node> hb(b);
    // Still has most of its second to run when the callback on a removes b in frame 6, in the
    // middle of stepping; the other four frames go on without b.
    b->runAction(MoveBy::create(1.0f, {10, 0}));
    a->runAction(Sequence::create(DelayTime::create(0.1f),
                                  CallFunc::create([b] { b->removeFromParent(); })));
    env.step(10);
    EXPECT_FALSE(hb);
}

TEST_F(ActionTest, CallbackMayRunNewActionsOnItsOwnTarget) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([node] {
                                         node->runAction(MoveBy::create(0.1f, {60, 0}));
                                     })));
    env.step(6);
    // The finished sequence is gone, and the one action left is the move its callback started.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    env.step(6);
    EXPECT_NEAR(node->getPositionX(), 60, kTol);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// An interval action of the kind screens write: derive, override update(t).
class CountTo : public ActionInterval {
public:
    // The action writes through out without owning it, so the int must outlive the action and its
    // clones.
    CountTo(float duration, int to, int* out) : ActionInterval(duration), to_(to), out_(out) {}
    // t is the progress from 0 to 1, not seconds, and the cast cuts off the fraction: 100 × 0.5
    // gives 50.
    void update(float t) override { *out_ = static_cast<int>(to_ * t); }
    // The copy starts afresh with the same duration and goal, but writes to the same int.
    std::shared_ptr<FiniteTimeAction> clone() const override {
        return std::make_shared<CountTo>(getDuration(), to_, out_);
    }

private:
    int to_;
    int* out_;
};

TEST_F(ActionTest, DerivedIntervalActionGetsProgress) {
    Node* node = addNode();
    int value = 0;
    node->runAction(std::make_shared<CountTo>(1.0f, 100, &value));
    env.step(30);
    EXPECT_EQ(value, 50);
    env.step(30);
    EXPECT_EQ(value, 100);
}

}  // namespace
