#pragma once

#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

// A running scene on the driven director clock, for widget tests: touches go through the real
// dispatcher, time moves only by frames.
class WidgetTestScene {
public:
    WidgetTestScene() {
        engine::setLogThreshold(engine::LogLevel::Error);
        director().reset();
        director().getClock().setMode(engine::Clock::Mode::Driven);
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }
    ~WidgetTestScene() {
        director().reset();
        engine::setLogThreshold(engine::LogLevel::Info);
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    void frames(int count) const {
        for (int i = 0; i < count; ++i) director().mainLoopStep();
    }
    // A tap: down and up at the same place, one frame apart.
    void tap(engine::Vec2 at) const {
        director().getEventDispatcher().touchBegan(0, at);
        frames(1);
        director().getEventDispatcher().touchEnded(0, at);
    }

    std::shared_ptr<engine::Scene> scene;  // the running scene
};
