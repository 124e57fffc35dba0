#include "host/desktop/DemoApp.h"

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/Scene.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace {

// Every touch of the demo is logged, so a script can check that its input arrives where the
// engine says it does.
void addTouchEcho(engine::Scene& scene) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 p = touch->getLocation();
        char line[64];
        std::snprintf(line, sizeof line, "touch %.0f %.0f", p.x, p.y);
        engine::EventLog::emit(line);
        return true;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, &scene);
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    director.setDesignResolutionSize(1080, 1920);
    director.setAnimationInterval(1.0 / 60.0);
    auto scene = engine::Scene::create();
    scene->setName("Demo");
    addTouchEcho(*scene);
    director.runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::EventLog::emit("background");
}

void DemoApp::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::EventLog::emit("foreground");
}
