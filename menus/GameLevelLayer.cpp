#include "menus/GameLevelLayer.h"

#include "engine/Scene.h"

GameLevelLayer* GameLevelLayer::level_layer = nullptr;

std::shared_ptr<engine::Scene> GameLevelLayer::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("GameLevelLayer");
    if (!scene->addChild(GameLevelLayer::create())) return nullptr;
    return scene;
}

std::shared_ptr<GameLevelLayer> GameLevelLayer::create() {
    auto layer = std::make_shared<GameLevelLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

GameLevelLayer::~GameLevelLayer() {
    if (level_layer == this) level_layer = nullptr;
}

bool GameLevelLayer::init() {
    level_layer = this;
    return true;
}
