#include "menus/GameStartLayer.h"

#include "engine/Scene.h"

std::shared_ptr<engine::Scene> GameStartLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("GameStartLayer");
    if (!scene->addChild(GameStartLayer::create())) return nullptr;
    return scene;
}

std::shared_ptr<GameStartLayer> GameStartLayer::create() {
    auto layer = std::make_shared<GameStartLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool GameStartLayer::init() {
    return true;
}
