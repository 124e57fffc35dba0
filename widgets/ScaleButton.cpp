/*
 * Adds a shrink effect to MyButton's image switching. Each handler first lets the base class
 * choose the visible sprite, then adjusts the scales.
 */
#include "widgets/ScaleButton.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

std::shared_ptr<ScaleButton> ScaleButton::create(std::string_view normal, std::string_view pressed,
                                                 std::string_view disabled, TextureResType type) {
    auto button = std::make_shared<ScaleButton>();
    if (!button->init(normal, pressed, disabled, type)) return nullptr;
    return button;
}

void ScaleButton::onPressStateChangedToNormal() {
    MyButton::onPressStateChangedToNormal();
    if (engine::Sprite* normal = getRendererNormal()) {
        // Actions are stopped before the scale is set, since one still running could overwrite it.
        normal->stopAllActions();
        normal->setScale(1.0f);
    }
    // The scale is set outright, so a button with its own children loses any other scale the
    // caller gave it.
    if (hasOwnChildren()) setScale(1.0f);
    if (engine::Label* title = getTitleRenderer()) {
        title->stopAllActions();
        title->setScale(1.0f, 1.0f);
    }
}

void ScaleButton::onPressStateChangedToPressed() {
    MyButton::onPressStateChangedToPressed();
    if (engine::Sprite* normal = getRendererNormal()) normal->stopAllActions();
    if (engine::Sprite* pressed = getRendererClicked()) {
        pressed->stopAllActions();
        pressed->setScale(pressScale_);
    }
    // Without children of its own the button node keeps its scale, and only the pressed image and
    // the title shrink.
    if (hasOwnChildren()) setScale(pressScale_);
    if (engine::Label* title = getTitleRenderer()) {
        title->stopAllActions();
        title->setScale(pressScale_);
    }
}

// The base class already resets both sprites when it disables the button; the whole-button scale
// is the part that differs here.
void ScaleButton::onPressStateChangedToDisabled() {
    MyButton::onPressStateChangedToDisabled();
    if (engine::Sprite* normal = getRendererNormal()) normal->setScale(1.0f);
    if (engine::Sprite* pressed = getRendererClicked()) pressed->setScale(1.0f);
    // A disabled button with children of its own stays shrunk.
    if (hasOwnChildren()) setScale(pressScale_);
}
