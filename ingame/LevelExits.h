#pragma once

#include <functional>
#include <memory>

#include "engine/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class GamingLayer;

// The screens a level leaves for, or opens on top of itself, that live outside the level:
// the menus fill these in when they exist. An empty hook means the screen is not available in
// this build: the level logs the transition it would make ("leave GameLevelLayer") and stays.
struct LevelExits {
    // Level selection (after a mode's last level, closing the in-level unlock dialog).
    static inline std::function<std::shared_ptr<engine::Scene>()> levelSelectionScene;
    // The start scene (accepting the mode help box).
    static inline std::function<std::shared_ptr<engine::Scene>()> startScene;
    // The unlock dialog opened inside a level, given the coin icon's and label's world positions.
    static inline std::function<std::shared_ptr<engine::Node>(engine::Vec2, engine::Vec2)>
        unlockBox;
    // The settings overlay, given the settings button's world position and the HUD; when empty
    // the HUD opens GameSetLayer itself.
    static inline std::function<std::shared_ptr<engine::Node>(engine::Vec2, GamingLayer*)>
        settingsOverlay;
    // The hint overlay, given the coin icon's, coin label's and settings button's world
    // positions and the HUD; when empty the HUD opens GameHintLayer itself.
    static inline std::function<std::shared_ptr<engine::Node>(engine::Vec2, engine::Vec2,
                                                              engine::Vec2, GamingLayer*)>
        hintOverlay;

    // Replaces the running scene by `scene` through a cross-fade of `seconds`; logs
    // "leave <name>" and does nothing when the hook gave no scene.
    static void replaceScene(const std::function<std::shared_ptr<engine::Scene>()>& hook,
                             const char* name, float seconds);
};
