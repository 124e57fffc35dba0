#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

// The start scene: the mode carousel, the play button and the corner buttons.
class GameStartLayer : public engine::Layer {
public:
    // A new scene named "GameStartLayer" holding one new start layer.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GameStartLayer> create();

private:
    bool init();
};
