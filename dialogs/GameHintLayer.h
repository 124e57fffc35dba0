#pragma once

#include <array>
#include <memory>

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Event;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Node;
class Sprite;
class Touch;
}  // namespace engine
class GamingLayer;
class MyButton;

// The overlay the hint button opens during a level: the next move for C::kTipGold coins or for
// a rewarded video. It dims the level, shows the coin balance where the HUD shows it, and lays
// a close button over the HUD's settings button whose bars turn into a cross. In the hint
// tutorial the coin hint is free and only taking a hint closes it. It never shows the hint
// itself: the board does, once the overlay has gone (MyGame::makeLevelTips).
class GameHintLayer : public engine::Layer {
public:
    // Null if set-up fails.
    static std::shared_ptr<GameHintLayer> create(engine::Vec2 coinPos, engine::Vec2 coinLabelPos,
                                                 engine::Vec2 closePos, GamingLayer* hud);
    static GameHintLayer* sharedLayer() { return gamehint_layer; }

    ~GameHintLayer() override;

    void onHintCoinTouch();
    void onHintVideoTouch();
    void onContinueTouch();
    // Closes the overlay and has the board show the hint 0.75 s later, charging the coins
    // unless the hint is the tutorial's or came from a video. Acts once.
    void layerOverAndMakeTipsAction(bool fromVideo);
    void layerInAction();
    // Closes without a hint. Acts once.
    void layerOverAction();

    // For the runner and the tests.
    engine::Button* getCoinButton() const { return coinButton; }
    MyButton* getVideoButton() const { return videoButton; }
    MyButton* getCloseButton() const { return closeButton; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::Node* getPanel() const { return panel; }
    const std::array<engine::Sprite*, 3>& getBars() const { return bars; }
    bool isClosing() const { return closing; }

private:
    bool init(engine::Vec2 coinPos, engine::Vec2 coinLabelPos, engine::Vec2 closePos,
              GamingLayer* hud);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // The board is in the tutorial step that waits for the free hint.
    static bool inHintTutorial();
    // The host reported the hint video watched to the end.
    void videoFinished();

    static GameHintLayer* gamehint_layer;  // the most recently created overlay

    engine::LayerColor* dimLayer = nullptr;  // black at 153 of 255
    std::array<engine::Sprite*, 3> bars{};   // the close icon: top, middle, bottom bar
    engine::Vec2 coinIconPosition;           // where the HUD shows its coin icon
    engine::Vec2 coinLabelPosition;          // where the HUD shows its coin count
    engine::Vec2 closeButtonPosition;        // the HUD's settings button, world space
    GamingLayer* hud = nullptr;              // the HUD that opened the overlay (its parent)
    engine::Node* panel = nullptr;           // title and hint buttons, sliding together
    float barOffset = 0;                     // distance between neighbouring bars
    MyButton* closeButton = nullptr;         // over the settings button
    engine::Label* coinLabel = nullptr;      // the balance, over the HUD's own
    engine::Button* coinButton = nullptr;    // coin hint (inert below the price)
    MyButton* videoButton = nullptr;         // video hint
    bool closing = false;                    // a closing animation has started
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;  // taps outside the buttons
};
