#pragma once

#include <array>
#include <memory>

#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class ControlSwitch;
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

// The overlay the settings button opens during a level: the music and sound switches, which
// store and act at once, and a quit button back to level selection. It lays a close button
// over the HUD's settings button whose bars turn into a cross; that button or a tap anywhere
// outside the controls closes it, and the board's play-time count goes on.
class GameSetLayer : public engine::Layer {
public:
    // Null if set-up fails.
    static std::shared_ptr<GameSetLayer> create(engine::Vec2 closePos, GamingLayer* hud);
    static GameSetLayer* sharedLayer() { return set_layer; }

    GameSetLayer();
    ~GameSetLayer() override;

    void musicChanged(engine::ControlSwitch* sender);
    void soundsChanged(engine::ControlSwitch* sender);
    void onQuitTouch();
    void onContinueTouch();
    void layerInAction();
    // Closes the overlay. Acts once.
    void layerOverAction();

    // For the runner and the tests.
    engine::ControlSwitch* getMusicSwitch() const { return musicSwitch; }
    engine::ControlSwitch* getSoundSwitch() const { return soundSwitch; }
    MyButton* getQuitButton() const { return quitButton; }
    engine::Label* getMusicLabel() const { return musicLabel; }
    engine::Label* getSoundLabel() const { return soundLabel; }
    MyButton* getCloseButton() const { return closeButton; }
    const std::array<engine::Sprite*, 3>& getBars() const { return bars; }
    bool isClosing() const { return closing; }

private:
    bool init(engine::Vec2 closePos, GamingLayer* hud);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Ends the visit: the play-time count goes on and the overlay closes.
    void resumeAndClose();
    // The five controls that slide, in the order music switch, music label, sound switch,
    // sound label, quit button, with the place each slides to.
    std::array<std::pair<engine::Node*, engine::Vec2>, 5> slidingControls() const;

    static GameSetLayer* set_layer;  // the most recently created overlay

    engine::LayerColor* dimLayer = nullptr;        // black at 153 of 255
    std::array<engine::Sprite*, 3> bars{};         // the close icon: top, middle, bottom bar
    engine::Vec2 closeButtonPosition;              // the HUD's settings button, world space
    engine::ControlSwitch* musicSwitch = nullptr;  // music on/off
    engine::ControlSwitch* soundSwitch = nullptr;  // sound effects on/off
    engine::Label* musicLabel = nullptr;           // caption of the music row
    engine::Label* soundLabel = nullptr;           // caption of the sound row
    MyButton* quitButton = nullptr;                // back to level selection
    engine::Vec2 switchPosition;                   // the music switch: (0.35W, 0.6H)
    engine::Vec2 quitPosition;                     // (0.5W, 0.38H)
    float barOffset = 0;                           // distance between neighbouring bars
    float rowGap = 0;                              // 0.11H between the music and sound rows
    float labelX = 0;                              // 0.57W, the captions' left edge
    GamingLayer* hud = nullptr;                    // the HUD that opened the overlay (its parent)
    MyButton* closeButton = nullptr;               // over the settings button
    bool closing = false;                          // the closing animation has started
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;  // taps outside the controls
};
