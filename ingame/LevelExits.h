#pragma once

#include <functional>
#include <memory>

#include "engine/Math.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class GamingLayer;

// The screens a level leaves for, or opens on top of itself, that live outside the level: the
// dialogs and the menus are built on top of the level, so the level reaches them only through
// these hooks, which installMenuExits (menus/MenuExits.h) and installDialogExits
// (dialogs/DialogExits.h) fill in. An empty hook means the screen is not available in this
// build: the level logs the transition it would make ("leave GameLevelLayer", "open
// GameSetLayer") and stays.
struct LevelExits {
    // Level selection (after a mode's last level, closing the in-level unlock dialog).
    static inline std::function<std::shared_ptr<engine::Scene>()> levelSelectionScene;
    // The start scene (accepting the mode help box).
    static inline std::function<std::shared_ptr<engine::Scene>()> startScene;
    // The unlock dialog opened inside a level, given the coin icon's and label's world positions.
    static inline std::function<std::shared_ptr<engine::Node>(engine::Vec2, engine::Vec2)>
        unlockBox;
    // The settings overlay (GameSetLayer), given the settings button's world position and the
    // HUD.
    static inline std::function<std::shared_ptr<engine::Node>(engine::Vec2, GamingLayer*)>
        settingsOverlay;
    // The hint overlay (GameHintLayer), given the coin icon's, coin label's and settings
    // button's world positions and the HUD.
    static inline std::function<std::shared_ptr<engine::Node>(engine::Vec2, engine::Vec2,
                                                              engine::Vec2, GamingLayer*)>
        hintOverlay;
    // The offer of a video before the finish box (WatchVideoBox); when empty, or when it gives
    // nothing, the finish box shows at once.
    static inline std::function<std::shared_ptr<engine::Node>()> watchVideoBox;

    // Replaces the running scene by `scene` through a cross-fade of `seconds`; logs
    // "leave <name>" and does nothing when the hook gave no scene.
    static void replaceScene(const std::function<std::shared_ptr<engine::Scene>()>& hook,
                             const char* name, float seconds);
};
