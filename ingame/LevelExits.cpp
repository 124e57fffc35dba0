/*
 * Asks a hook for the next scene and fades over to it, or only logs the exit when there is no
 * scene to go to.
 */
#include "ingame/LevelExits.h"

#include <string>

#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/Scene.h"
#include "engine/TransitionCrossFade.h"

void LevelExits::replaceScene(const std::function<std::shared_ptr<engine::Scene>()>& hook,
                              const char* name, float seconds) {
    std::shared_ptr<engine::Scene> scene = hook ? hook() : nullptr;
    if (!scene) {
        engine::EventLog::emit(std::string("leave ") + name);
        return;
    }
    auto fade = engine::TransitionCrossFade::create(seconds, scene);
    // Without a transition the new scene is put up directly.
    engine::Director::getInstance().replaceScene(fade ? std::shared_ptr<engine::Scene>(fade)
                                                      : scene);
}
