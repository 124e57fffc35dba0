// Random but reproducible churn: callbacks that add, remove and re-parent nodes, start and stop
// actions, schedule and cancel callbacks and raise events, all from inside the frame. It checks
// nothing but survival; the sanitizers catch any use of a dead node, action or listener.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "support/DrivenDirector.h"

namespace {

using namespace engine;

// Every node it makes carries callbacks that call poke() again, so one change to the tree can set
// off others while the engine is still walking it. The callbacks hold a plain pointer to this
// object, so no frame may be stepped once it is gone.
class Churn {
public:
    Churn(testsupport::DrivenDirector& env, unsigned seed) : env_(env), rng_(seed) {}

    // Something random done to a random live node.
    void poke() {
        ++pokes_;
        // Gathered afresh on each call because nodes_ also keeps the handles of dead nodes.
        // Working from a copy matters too: a nested poke() may append to nodes_ and move its
        // storage.
        std::vector<Handle<Node>> live;
        for (const auto& h : nodes_) {
            if (h) {
                live.push_back(h);
            }
        }
        // Below five live nodes a new one is certain, and above that it comes one time in ten.
        // This also keeps pick(live.size()) below from being called with zero.
        if (live.size() < 5 || pick(10) == 0) {
            spawnNode(env_.scene());
            return;
        }
        const auto target = live[pick(live.size())].lock();
        if (target == nullptr) {
            return;
        }
        switch (pick(12)) {
            case 0:
                target->removeFromParent();
                break;
            case 1:
                target->removeFromParent(false);
                break;
            case 2:
                spawnNode(*target);
                break;
            case 3:
                target->stopAllActions();
                break;
            case 4:
                target->unscheduleAllCallbacks();
                break;
            case 5:
                target->pause();
                break;
            case 6:
                target->resume();
                break;
            case 7:
                target->setLocalZOrder(static_cast<int>(pick(5)) - 2);
                break;
            case 8:
                target->removeAllChildren();
                break;
            case 9:
                // Listeners run inside this call, so poke() can re-enter itself here. Each
                // listener answers only one time in three, which thins out the recursion.
                Director::getInstance().getEventDispatcher().dispatchCustomEvent("churn");
                break;
            case 10:
                target->setVisible(pick(2) == 0);
                break;
            default:
                startAction(*target);
                break;
        }
    }

    void touch(int id) {
        auto& d = Director::getInstance().getEventDispatcher();
        const Vec2 at{static_cast<float>(pick(500)), static_cast<float>(pick(500))};
        d.touchBegan(id, at);
        d.touchMoved(id, at + Vec2{3, 3});
        d.touchEnded(id, at);
    }

private:
    // Gives 0 to n - 1. n must be at least 1, since n - 1 is unsigned and would wrap. Each draw
    // moves the one shared generator on, so adding or removing a call changes everything that
    // follows for a seed.
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    void spawnNode(Node& parent) {
        auto node = Node::create();
        node->setContentSize({50, 50});
        node->setPosition(static_cast<float>(pick(500)), static_cast<float>(pick(500)));
        Node* raw = parent.addChild(node, static_cast<int>(pick(5)) - 2);
        // Only a handle is kept, so the list can tell later whether the node still lives.
        nodes_.emplace_back(raw);
        startAction(*raw);
        raw->schedule([this](float) { poke(); }, 0.05f * static_cast<float>(pick(4)),
                      static_cast<unsigned>(pick(3)), 0.0f, "poke");
        auto custom = EventListenerCustom::create("churn", [this](EventCustom*) {
            if (pick(3) == 0) {
                poke();
            }
        });
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(custom,
                                                                                            raw);
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(pick(2) == 0);
        listener->onTouchBegan = [this](Touch*, Event*) {
            // The poke comes before the answer, so the touched node may be removed, or its
            // listener with it, while the dispatcher still waits for the result.
            poke();
            return pick(2) == 0;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { poke(); };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, raw);
    }

    void startAction(Node& node) {
        // From 0.02 to 0.2 in steps of 0.02, so actions end at different frames and overlap.
        const float d = 0.02f * static_cast<float>(1 + pick(10));
        switch (pick(5)) {
            case 0:
                // The poke sits in the middle, so it can stop this very sequence or remove its
                // node while the fade is still to come.
                node.runAction(Sequence::create(MoveBy::create(d, {5, 0}),
                                                CallFunc::create([this] { poke(); }),
                                                FadeOut::create(d)));
                break;
            case 1:
                node.runAction(RepeatForever::create(
                    Sequence::create(DelayTime::create(d), CallFunc::create([this] { poke(); }))));
                break;
            case 2:
                node.runAction(Sequence::create(DelayTime::create(d), RemoveSelf::create()));
                break;
            case 3:
                node.runAction(Spawn::create(EaseSineOut::create(ScaleTo::create(d, 1.5f)),
                                             CallFunc::create([this] { poke(); })));
                break;
            default:
                // Tag 14 stops the action just started; 15 is given to no action here, so that
                // half of the calls must find nothing and leave it running.
                node.runAction(Repeat::create(RotateBy::create(d, 30), 3))->setTag(14);
                node.stopActionByTag(pick(2) == 0 ? 14 : 15);
                break;
        }
    }

public:
    int pokes() const { return pokes_; }
    // Counts dead nodes too, as entries are never erased.
    std::size_t made() const { return nodes_.size(); }

private:
    int pokes_ = 0;  // things done so far
    testsupport::DrivenDirector& env_;
    std::mt19937 rng_;                 // fixed seed: the same run every time
    std::vector<Handle<Node>> nodes_;  // every node ever made
};

// The parameter is the seed of the run.
class SceneGraphStress : public ::testing::TestWithParam<unsigned> {};

TEST_P(SceneGraphStress, ChurnFromInsideTheFrameIsSafe) {
    testsupport::DrivenDirector env;
    Churn churn(env, GetParam());
    // Fills the tree before the first frame; the first five pokes are bound to spawn, as fewer
    // than five nodes live.
    for (int i = 0; i < 30; ++i) {
        churn.poke();
    }
    for (int frame = 0; frame < 600; ++frame) {
        churn.poke();  // keeps the population up; the rest happens inside the frames
        churn.poke();
        env.step();
        // Frames 0, 7 and 14 use touch ids 0, 1 and 2, and the cycle then repeats, so all three
        // ids get their turn.
        if (frame % 7 == 0) {
            churn.touch(frame % 3);
        }
    }
    // The churn must have kept going for the run to mean anything.
    EXPECT_GT(churn.pokes(), 1000);
    EXPECT_GT(churn.made(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SceneGraphStress, ::testing::Values(1u, 2u, 20261223u, 77u));

}  // namespace
