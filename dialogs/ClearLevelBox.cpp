/*
 * Builds a small modal dialog as a layer: a touch shield, a dimming layer, and a picture that
 * holds a hook, a text and one button. init sets everything up and also starts the opening
 * animation, so the dialog is already due to grow when create returns it. A release on the button
 * runs onConfirmTouch, which goes on to closeBox, and that ends with the layer removing itself
 * from its parent.
 */
#include "dialogs/ClearLevelBox.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "audio/MySound.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"

std::shared_ptr<ClearLevelBox> ClearLevelBox::create() {
    auto dialog = std::make_shared<ClearLevelBox>();
    if (!dialog->init()) return nullptr;
    return dialog;
}

// Only the box picture is essential: without it init fails and create returns null. The hook, the
// text, the button and the dimming may each be missing and the dialog still opens.
bool ClearLevelBox::init() {
    const engine::Size size = C::getSize();
    shield = addChild(LayerShield::create());
    dim = addChild(engine::LayerColor::create({0, 0, 0, 0}, size.width, size.height));
    box = addChild(engine::Sprite::create(AssetCatalog::kSmallBox));
    if (!box) return false;
    const engine::Size b = box->getContentSize();

    if (auto* hook = box->addChild(engine::Sprite::createWithSpriteFrameName("drag_hook.png")))
        hook->setPosition(b.width * 0.5f, b.height * 0.68f);
    if (auto* text = box->addChild(engine::Label::createWithTTF(
            C::getStringFromDictionary("clear_level"), AssetCatalog::kFont, 38))) {
        text->setHorizontalAlignment(engine::TextHAlignment::Center);
        text->setLineHeight(60);
        text->setTextColor({140, 140, 140, 255});
        text->setPosition(b.width * 0.5f, b.height * 0.4f);
        ScreenLayout::fitOn(text, box);
    }
    confirmButton = box->addChild(
        MyButton::create("green_small_button_a.png", "green_small_button_b.png", ""), 1);
    if (confirmButton) {
        confirmButton->setName("continue");
        confirmButton->setPosition(b.width * 0.5f, b.height * 0.19f);
        confirmButton->addTouchEventListener(
            [this](engine::Button*, engine::Button::TouchEventType type) {
                if (type == engine::Button::TouchEventType::Ended) onConfirmTouch();
            });
        if (auto* label = confirmButton->addChild(engine::Label::createWithTTF(
                C::getStringFromDictionary("continue"), AssetCatalog::kFont, 40))) {
            label->setTextColor({255, 255, 255, 255});
            label->enableOutline({255, 255, 255, 255}, 1);
            const engine::Size s = confirmButton->getContentSize();
            label->setPosition(s.width * 0.5f, s.height * 0.5f);
            ScreenLayout::fitOn(label, confirmButton);
        }
    }

    MySound::playEffect(AssetCatalog::kSoundSmallBox);
    box->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The box must be at zero before the action starts, because ScaleTo grows from the current
    // scale.
    box->setScale(0);
    box->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.4f, 1.0f)));
    if (dim) dim->runAction(engine::FadeTo::create(0.25f, 153));
    return true;
}

void ClearLevelBox::onConfirmTouch() {
    addChild(LayerShield::create());
    closeBox();
}

void ClearLevelBox::closeBox() {
    if (closing) return;
    closing = true;
    // A box closed within its first 0.4 s is still growing; two scale actions at once would both
    // set its scale.
    box->stopAllActions();
    box->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.25f, 0.0f)));
    if (dim) dim->runAction(engine::FadeOut::create(0.3f));
    // The 0.3 s wait matches the dimming's fade and outlasts the 0.25 s shrink, so removal cuts
    // neither short.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
}
