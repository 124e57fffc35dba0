/*
 * Shows one of three button images according to the press state and plays a click on release. Each
 * state handler sets the visibility of the sprites itself and checks every renderer for null, so a
 * button may lack some of them.
 */
#include "widgets/MyButton.h"

#include "audio/MySound.h"
#include "engine/Sprite.h"

std::shared_ptr<MyButton> MyButton::create(std::string_view normal, std::string_view pressed,
                                           std::string_view disabled, TextureResType type) {
    auto button = std::make_shared<MyButton>();
    if (!button->init(normal, pressed, disabled, type)) return nullptr;
    return button;
}

void MyButton::onPressStateChangedToNormal() {
    if (engine::Sprite* normal = getRendererNormal()) {
        normal->setVisible(true);
        // Clears the grey that the disabled state may have left on this same sprite.
        normal->setGrayscale(false);
    }
    if (engine::Sprite* pressed = getRendererClicked()) pressed->setVisible(false);
    if (engine::Sprite* disabled = getRendererDisabled()) disabled->setVisible(false);
}

void MyButton::onPressStateChangedToPressed() {
    if (engine::Sprite* normal = getRendererNormal()) {
        normal->setVisible(false);
        normal->setGrayscale(false);
    }
    if (engine::Sprite* pressed = getRendererClicked()) pressed->setVisible(true);
    if (engine::Sprite* disabled = getRendererDisabled()) disabled->setVisible(false);
}

// A disabled image is used only if it was really loaded; otherwise the normal sprite stands in,
// greyed. Both other sprites return to scale 1, so a shrink applied while pressed does not linger.
void MyButton::onPressStateChangedToDisabled() {
    engine::Sprite* normal = getRendererNormal();
    engine::Sprite* pressed = getRendererClicked();
    if (engine::Sprite* disabled = getRendererDisabled();
        disabled != nullptr && isDisabledImageLoaded()) {
        if (normal != nullptr) normal->setVisible(false);
        disabled->setVisible(true);
    } else if (normal != nullptr && isNormalImageLoaded()) {
        // No disabled image: the normal one, as it was, in grey.
        normal->setGrayscale(true);
    }
    if (pressed != nullptr) pressed->setVisible(false);
    if (normal != nullptr) normal->setScale(1.0f);
    if (pressed != nullptr) pressed->setScale(1.0f);
}

void MyButton::releaseUpEvent() {
    // Opacity 0 mutes only the sound; the release is still passed on to the base class.
    if (getOpacity() != 0) MySound::playEffect("sound/effect/button.wav");
    Button::releaseUpEvent();
}
