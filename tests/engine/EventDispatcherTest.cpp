/*
 * Checks who hears an event and in what order: touches by drawing order and fixed priority, custom
 * events by name. Probe nodes register a listener when they enter the scene and write each
 * callback to a shared log. A claimed touch sends its later moves and its end to the listeners
 * that claimed it, so a test follows one touch id from began to ended or cancelled. Other tests
 * change the listeners or nodes between or during dispatches and check what is still delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "support/DrivenDirector.h"

namespace {

using namespace engine;

// A node with a touch listener that logs what it receives. Claims touches inside its box
// (or everywhere with claimAll), as buttons and shields do.
class Probe : public Node {
public:
    // The log is held by plain pointer and has to outlive the node.
    Probe(std::string label, std::vector<std::string>* log, bool swallow, bool claimAll)
        : label_(std::move(label)), log_(log), swallow_(swallow), claimAll_(claimAll) {}

    void onEnter() override {
        Node::onEnter();
        // A node can enter more than once, and its listener is kept across that, so it is created
        // and registered only the first time.
        if (listener_ != nullptr) {
            return;
        }
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(swallow_);
        listener_->onTouchBegan = [this](Touch* t, Event*) {
            // The touch location is compared with the box without any conversion. This fits here
            // because the tests leave the probes' parents unmoved.
            const bool inside = claimAll_ || getBoundingBox().containsPoint(t->getLocation());
            log_->push_back(label_ + (inside ? ":began" : ":passed"));
            // Returning true claims the touch, and without that no moved, ended or cancelled call
            // follows.
            return inside;
        };
        listener_->onTouchMoved = [this](Touch*, Event*) { log_->push_back(label_ + ":moved"); };
        listener_->onTouchEnded = [this](Touch*, Event*) { log_->push_back(label_ + ":ended"); };
        listener_->onTouchCancelled = [this](Touch*, Event*) {
            log_->push_back(label_ + ":cancelled");
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_, this);
    }

    EventListenerTouchOneByOne* listener() { return listener_.get(); }
    // Lets a test see when the listener is destroyed without keeping it alive itself.
    std::weak_ptr<EventListenerTouchOneByOne> weakListener() { return listener_; }

private:
    std::string label_;
    std::vector<std::string>* log_;
    bool swallow_;
    bool claimAll_;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
};

// Supplies a scripted director, a log shared by the probes and short helpers for adding nodes and
// sending touches.
class EventTest : public ::testing::Test {
protected:
    EventDispatcher& dispatcher() { return env.director().getEventDispatcher(); }
    // The parent is already in the running scene, so adding the probe makes it enter and register
    // its listener at once.
    Probe* addProbe(Node& parent, const std::string& label, int z, bool swallow, bool claimAll) {
        auto probe = std::make_shared<Probe>(label, &log, swallow, claimAll);
        probe->setContentSize({100, 100});
        probe->setPosition(0, 0);
        return parent.addChild(probe, z);
    }
    // Both calls use touch id 0, which ties the end to the listeners that claimed the beginning.
    void tap(Vec2 at) {
        dispatcher().touchBegan(0, at);
        dispatcher().touchEnded(0, at);
    }
    std::vector<std::string> log;  // outlives the director's reset
    testsupport::DrivenDirector env;
};

using Log = std::vector<std::string>;

TEST_F(EventTest, SwallowingShieldAboveAButtonBlocksIt) {
    addProbe(env.scene(), "button", 1, true, false);
    addProbe(env.scene(), "shield", 2, true, true);
    tap({50, 50});
    // The button gets neither call: the shield is in front, claims the touch and swallows it.
    EXPECT_EQ(log, (Log{"shield:began", "shield:ended"}));
}

TEST_F(EventTest, ShieldBelowAButtonDoesNotBlockIt) {
    // The button claims the touch without swallowing it, so the shield behind it hears the touch
    // as well, but only second.
    addProbe(env.scene(), "button", 1, false, false);
    addProbe(env.scene(), "shield", 0, true, true);
    tap({50, 50});
    EXPECT_EQ(log, (Log{"button:began", "shield:began", "button:ended", "shield:ended"}));
}

TEST_F(EventTest, FrontMostFirstFollowsDrawingOrderThroughTheTree) {
    // A child of a low layer is still behind the children of a higher layer.
    Node* low = env.scene().addChild(Node::create(), 1);
    Node* high = env.scene().addChild(Node::create(), 2);
    // The z values 50 and -5 count only among siblings. Their parents, at 1 and 2, decide the
    // order, so highChild still comes first.
    addProbe(*low, "lowChild", 50, false, true);
    addProbe(*high, "highChild", -5, false, true);
    addProbe(env.scene(), "under", -1, false, true);
    tap({1, 1});
    EXPECT_EQ(log, (Log{"highChild:began", "lowChild:began", "under:began", "highChild:ended",
                        "lowChild:ended", "under:ended"}));
}

TEST_F(EventTest, FixedPrioritiesSurroundTheSceneGraph) {
    addProbe(env.scene(), "graph", 0, false, true);
    auto make = [this](const std::string& label) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, label](Touch*, Event*) {
            log.push_back(label);
            // Returning false leaves the touch unclaimed, so it goes on to the next listener.
            return false;
        };
        return l;
    };
    // The listeners are added out of order, so the result can come only from their priorities:
    // negative ones ascending, then the scene graph, then positive ones ascending.
    dispatcher().addEventListenerWithFixedPriority(make("plus2"), 2);
    dispatcher().addEventListenerWithFixedPriority(make("minus1"), -1);
    dispatcher().addEventListenerWithFixedPriority(make("plus1"), 1);
    dispatcher().addEventListenerWithFixedPriority(make("minus5"), -5);
    dispatcher().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (Log{"minus5", "minus1", "graph:began", "plus1", "plus2"}));
}

TEST_F(EventTest, OnlyTheClaimerGetsMovesAndTheEnd) {
    addProbe(env.scene(), "front", 2, false, false);
    auto* back = addProbe(env.scene(), "back", 1, false, true);
    back->setPosition(500, 500);  // the touch misses front; back claims anything
    dispatcher().touchBegan(0, {600, 600});
    dispatcher().touchMoved(0, {610, 600});
    dispatcher().touchCancelled(0, {610, 600});
    dispatcher().touchMoved(0, {620, 600});  // after the end: nobody
    EXPECT_EQ(log, (Log{"front:passed", "back:began", "back:moved", "back:cancelled"}));
}

TEST_F(EventTest, TouchKeepsItsStartAndPreviousLocation) {
    Vec2 start, previous, now, delta;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
        delta = t->getDelta();
    };
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    dispatcher().touchBegan(3, {10, 10});
    dispatcher().touchMoved(3, {20, 15});
    dispatcher().touchMoved(3, {25, 30});
    // The start stays at the first press, while the previous location moves along with each event.
    // The last delta is therefore (25, 30) - (20, 15) = (5, 15).
    EXPECT_EQ(start, (Vec2{10, 10}));
    EXPECT_EQ(previous, (Vec2{20, 15}));
    EXPECT_EQ(now, (Vec2{25, 30}));
    EXPECT_EQ(delta, (Vec2{5, 15}));
}

TEST_F(EventTest, AKeptTouchStaysReadableAfterItEnds) {
    Touch* kept = nullptr;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        kept = t;
        return true;
    };
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    dispatcher().touchBegan(0, {10, 10});
    dispatcher().touchMoved(0, {30, 40});
    dispatcher().touchCancelled(0, {30, 40});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getLocation(), (Vec2{30, 40})) << "the last place the finger was seen";
    // A second press with the same id writes to the same Touch object, so a kept pointer then
    // shows the new press and the old start is gone.
    dispatcher().touchBegan(0, {5, 5});
    EXPECT_EQ(kept->getStartLocation(), (Vec2{5, 5})) << "the same finger pressed again";
}

TEST_F(EventTest, HiddenPausedAndDetachedNodesAreSkipped) {
    auto* hiddenParent = env.scene().addChild(Node::create(), 3);
    addProbe(*hiddenParent, "hidden", 0, false, true);
    // Hiding the parent is enough to silence the probe below it, which is itself still visible.
    hiddenParent->setVisible(false);
    auto* paused = addProbe(env.scene(), "paused", 2, false, true);
    paused->pause();
    auto* detached = addProbe(env.scene(), "detached", 1, false, true);
    // Without this reference the node could be destroyed on removal, and the test would no longer
    // be about a living node outside the scene.
    const auto keep = detached->getShared();
    detached->removeFromParent(false);  // keeps its listener but leaves the scene
    // The live probe has the lowest z, so the touch reaches it only after the other nodes have
    // been passed over.
    addProbe(env.scene(), "live", 0, false, true);
    dispatcher().touchBegan(0, {1, 1});
    EXPECT_EQ(log, (Log{"live:began"}));

    log.clear();
    paused->resume();
    hiddenParent->setVisible(true);
    dispatcher().touchBegan(1, {1, 1});
    // Resuming and showing bring two listeners back without registering them again. The detached
    // one stays silent because its node is still outside the scene.
    EXPECT_EQ(log, (Log{"hidden:began", "paused:began", "live:began"}));
}

TEST_F(EventTest, RemovingAndAddingDuringDispatch) {
    auto* front = addProbe(env.scene(), "front", 2, false, true);
    auto* back = addProbe(env.scene(), "back", 1, false, true);
    auto late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("late:began");
        return false;
    };
    // Replaces the probe's own callback, so front now changes the listeners in the middle of a
    // dispatch and claims nothing.
    front->listener()->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front:began");
        // Runs on both touches, so the second time it names a listener that is already removed.
        // The pointer still holds because the back node owns that listener.
        dispatcher().removeEventListener(back->listener());
        // The callback runs twice, and this check keeps the late listener from being added a
        // second time.
        if (!late->isRegistered()) {
            dispatcher().addEventListenerWithFixedPriority(late, -1);
        }
        return false;
    };
    dispatcher().touchBegan(0, {1, 1});
    // The removal takes effect at once, so back is skipped in the same dispatch. The added
    // listener has to wait for the next one, where its priority of -1 puts it first.
    EXPECT_EQ(log, (Log{"front:began"}));
    log.clear();
    dispatcher().touchBegan(1, {1, 1});
    EXPECT_EQ(log, (Log{"late:began", "front:began"}));
}

TEST_F(EventTest, RemovedClaimerGetsNoEnd) {
    auto* probe = addProbe(env.scene(), "probe", 0, false, true);
    dispatcher().touchBegan(0, {1, 1});
    // Removal also ends the claim on a touch in progress, so the probe hears of no end.
    dispatcher().removeEventListener(probe->listener());
    dispatcher().touchEnded(0, {1, 1});
    EXPECT_EQ(log, (Log{"probe:began"}));
}

TEST_F(EventTest, NodeRemovingItselfInItsTouchHandlerIsSafe) {
    auto* probe = addProbe(env.scene(), "probe", 0, false, true);
    Handle<Node> handle(probe);
    // Removing the node drops its parent's reference while the node's own listener is still being
    // called. The callback therefore uses nothing of the node after this call.
    probe->listener()->onTouchEnded = [probe](Touch*, Event*) { probe->removeFromParent(); };
    tap({1, 1});
    EXPECT_FALSE(handle);
    // A further tap must not reach the node that is gone.
    tap({1, 1});
}

TEST_F(EventTest, ListenersGoWithTheirNode) {
    auto* probe = addProbe(env.scene(), "probe", 0, false, true);
    const std::weak_ptr<EventListenerTouchOneByOne> listener = probe->weakListener();
    probe->removeFromParent();
    // The listener is gone as soon as its node is, so the dispatcher must not keep a reference of
    // its own beyond that.
    EXPECT_TRUE(listener.expired());
    tap({1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, CustomEventReachesItsListenerWithData) {
    int value = 7;
    void* got = nullptr;
    int calls = 0;
    dispatcher().addCustomEventListener("flown-off", [&](EventCustom* e) {
        ++calls;
        got = e->getUserData();
    });
    // Adds 100 rather than 1, so an event delivered to the wrong name would show clearly in the
    // count.
    dispatcher().addCustomEventListener("other", [&](EventCustom*) { calls += 100; });
    dispatcher().dispatchCustomEvent("flown-off", &value);
    dispatcher().dispatchCustomEvent("nobody listens");
    EXPECT_EQ(calls, 1);
    // The data arrives as the same pointer that was sent.
    EXPECT_EQ(got, &value);
}

TEST_F(EventTest, SelfRemovingCustomListenerGetsExactlyOne) {
    int calls = 0;
    // The callback needs the listener's address, which exists only after create returns, so it
    // reads this variable when it is called.
    EventListenerCustom* self = nullptr;
    auto listener = EventListenerCustom::create("flown-off", [&](EventCustom*) {
        ++calls;
        dispatcher().removeEventListener(self);
    });
    self = listener.get();
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    // Gives up the test's reference, so the dispatcher keeps the listener alive until the callback
    // removes it during its own call.
    listener.reset();
    for (int i = 0; i < 3; ++i) {
        dispatcher().dispatchCustomEvent("flown-off");
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, CustomListenerOnAPausedNodeWaits) {
    Node* node = env.scene().addChild(Node::create());
    int calls = 0;
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ping", [&](EventCustom*) { ++calls; }), node);
    node->pause();
    // An event sent during the pause is lost, not stored: after resuming, only the second one is
    // counted.
    dispatcher().dispatchCustomEvent("ping");
    node->resume();
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(calls, 1);
}

TEST_F(EventTest, DisabledListenerStaysButHearsNothing) {
    auto* probe = addProbe(env.scene(), "probe", 0, false, true);
    // Disabling leaves the listener registered, so enabling it below is enough and nothing has to
    // be added again.
    probe->listener()->setEnabled(false);
    tap({1, 1});
    EXPECT_TRUE(log.empty());
    probe->listener()->setEnabled(true);
    tap({1, 1});
    EXPECT_EQ(log, (Log{"probe:began", "probe:ended"}));
}

}  // namespace
