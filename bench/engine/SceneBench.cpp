// Steps a scene of 2,000 nodes with running actions on the driven clock, logic only (no
// renderer), and prints the cost of one frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"

namespace {

using namespace engine;

constexpr int kNodes = 2000;
constexpr int kPerParent = 20;  // nodes are grouped under parents, as screens group sprites

std::shared_ptr<FiniteTimeAction> mix(int i) {
    const float d = 0.2f + 0.01f * static_cast<float>(i % 30);
    switch (i % 4) {
        case 0:
            return Sequence::create(MoveBy::create(d, {30, 0}), MoveBy::create(d, {-30, 0}));
        case 1:
            return Sequence::create(EaseSineOut::create(RotateBy::create(d, 90)),
                                    DelayTime::create(0.1f));
        case 2:
            return Sequence::create(FadeTo::create(d, 40), FadeTo::create(d, 255));
        default:
            return Sequence::create(
                Spawn::create(EaseExponentialOut::create(ScaleTo::create(d, 1.3f)),
                              MoveBy::create(d, {0, 12})),
                ScaleTo::create(d, 1.0f), MoveBy::create(d, {0, -12}), CallFunc::create([] {}));
    }
}

void buildScene(Scene& scene) {
    Node* parent = nullptr;
    for (int i = 0; i < kNodes; ++i) {
        if (i % kPerParent == 0) {
            parent = scene.addChild(Node::create(), i % 7);
            parent->setCascadeOpacityEnabled(true);
        }
        Node* node = parent->addChild(Node::create(), i % 5);
        node->setContentSize({40, 40});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(static_cast<float>(i % 40) * 25.0f, static_cast<float>(i / 40) * 35.0f);
        node->runAction(RepeatForever::create(mix(i)));
        if (i % 10 == 0) {
            // A one-shot on top, as feedback effects add.
            node->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.3f)));
        }
    }
}

void BM_SceneFrame(benchmark::State& state) {
    setLogThreshold(LogLevel::Error);
    Director& director = Director::getInstance();
    director.reset();
    director.getClock().setMode(Clock::Mode::Driven);
    auto scene = Scene::create();
    buildScene(*scene);
    director.runWithScene(scene);
    for (int i = 0; i < 60; ++i) {
        director.mainLoopStep();  // warm up past the first one-shots
    }
    for (auto _ : state) {
        director.mainLoopStep();
    }
    // Seconds per frame, shown by the library in the benchmark's unit (microseconds).
    state.counters["frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    scene.reset();
    director.reset();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
