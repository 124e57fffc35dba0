#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class Node;
class Scale9Sprite;
}  // namespace engine
class MyButton;
class ScaleButton;

// The about panel over the start scene: a darkened menu and a full-width panel that slides up
// with the studio logo, follow and rate buttons, the credits, the studio's other two games and
// the notice. A tap anywhere but on its buttons clicks and slides it away; while it is up
// nothing underneath can be touched.
class GameAboutLayer : public engine::Layer {
public:
    static std::shared_ptr<GameAboutLayer> create();

    void onFollowTouch();
    void onEvaluateTouch();
    void onFernixaTouch();
    void onSwapplinTouch();

    void layerInAction();
    void layerOverAction();

    // ---- for tests and screenshots ----------------------------------------------------------
    engine::LayerColor* getShade() const { return shade; }
    engine::Scale9Sprite* getPanel() const { return panel; }
    engine::Node* getContent() const { return content; }
    MyButton* getFollowButton() const { return followButton; }
    MyButton* getEvaluateButton() const { return evaluateButton; }
    ScaleButton* getFernixaButton() const { return fernixaButton; }
    ScaleButton* getSwapplinButton() const { return swapplinButton; }
    bool isClosing() const { return closing; }

private:
    bool init();

    engine::LayerColor* shade = nullptr;    // the darkening over the menu
    engine::Scale9Sprite* panel = nullptr;  // the panel's background
    engine::Node* content = nullptr;        // everything on the panel, moved as one
    MyButton* followButton = nullptr;       // the studio's social page
    MyButton* evaluateButton = nullptr;     // the store page
    ScaleButton* fernixaButton = nullptr;   // first other game
    ScaleButton* swapplinButton = nullptr;  // second other game
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener;  // taps outside the buttons
    bool closing = false;                                          // the panel is sliding away
};
