#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {
class Scene;
}

// The level-selection screen of the mode chosen on the start scene: pages of twelve level
// buttons, page dots and side arrows, the coin counter and the mode button back to the start.
class GameLevelLayer : public engine::Layer {
public:
    // A new scene holding one new level-selection layer for GameData's mode.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GameLevelLayer> create();
    static GameLevelLayer* sharedLayer() { return level_layer; }

    ~GameLevelLayer() override;

private:
    bool init();

    static GameLevelLayer* level_layer;  // the most recently built level-selection layer
};
