#pragma once

#include <memory>

#include "engine/Layer.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine
class LayerShield;
class MyButton;

// Congratulates the player who has cleared every level of a mode; level selection opens it once
// after the mode's last level. Confirming only closes it.
class ClearLevelBox : public engine::Layer {
public:
    static std::shared_ptr<ClearLevelBox> create();

    void onConfirmTouch();
    // Scales the box away, fades the dimming out and removes the dialog. Closing twice closes once.
    void closeBox();

    // ---- for tests and screenshots ----------------------------------------------------------
    engine::Sprite* getBox() const { return box; }
    MyButton* getConfirmButton() const { return confirmButton; }

private:
    bool init();

    LayerShield* shield = nullptr;      // nothing under the dialog can be touched
    engine::LayerColor* dim = nullptr;  // black, fades to 153
    engine::Sprite* box = nullptr;      // the dialog's picture
    MyButton* confirmButton = nullptr;  // continue
    bool closing = false;               // closeBox has run
};
