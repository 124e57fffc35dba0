/*
 * Fills a two-way question box with a picture, a question and two labelled buttons, placed as
 * fractions of the box's size so the layout follows the box. Picture and texts are optional: one
 * that cannot be created is skipped and the rest is still built. The box owns what is added, and
 * the caller gets plain pointers to the buttons.
 */
#include "ingame/ChoiceBox.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ingame/HudButton.h"

namespace {

MyButton* addChoiceButton(engine::Node* box, const char* normal, const char* pressed,
                          std::string_view key, float x, std::function<void()> handler) {
    const engine::Size b = box->getContentSize();
    MyButton* button = box->addChild(MyButton::create(normal, pressed, ""), 1);
    // No button means no handler and no label; the caller sees null on that side.
    if (!button) return nullptr;
    button->setPosition(x * b.width, 0.19f * b.height);
    onRelease(button, std::move(handler));
    if (auto label = engine::Label::createWithTTF(C::getStringFromDictionary(key),
                                                  AssetCatalog::kFont, 40)) {
        label->setTextColor({255, 255, 255, 255});
        label->enableOutline({255, 255, 255, 255}, 1);
        // The label is the button's child, so its centre is measured in the button's own size, not
        // the box's.
        const engine::Size s = button->getContentSize();
        label->setPosition(0.5f * s.width, 0.5f * s.height);
        ScreenLayout::fitOn(label.get(), button);
        button->addChild(std::move(label));
    }
    return button;
}

}  // namespace

ChoiceButtons fillChoiceBox(engine::Node* box, std::string_view pictureFrame,
                            std::string_view questionKey, std::string_view leftKey,
                            std::string_view rightKey, std::function<void()> onLeft,
                            std::function<void()> onRight) {
    const engine::Size b = box->getContentSize();
    if (auto picture = engine::Sprite::createWithSpriteFrameName(pictureFrame)) {
        picture->setPosition(0.5f * b.width, 0.68f * b.height);
        box->addChild(std::move(picture));
    }
    if (auto text = engine::Label::createWithTTF(C::getStringFromDictionary(questionKey),
                                                 AssetCatalog::kFont, 38)) {
        text->setTextColor({140, 140, 140, 255});
        text->setPosition(0.5f * b.width, 0.4f * b.height);
        // Fitting needs the pointer, so it comes before the move that empties `text`.
        ScreenLayout::fitOn(text.get(), box);
        box->addChild(std::move(text));
    }
    ChoiceButtons buttons;
    // 0.28 and 0.72 mirror each other about the middle: in a box 500 wide the buttons sit at 140
    // and 360.
    buttons.left = addChoiceButton(box, "blue_small_button_a.png", "blue_small_button_b.png",
                                   leftKey, 0.28f, std::move(onLeft));
    buttons.right = addChoiceButton(box, "green_small_button_a.png", "green_small_button_b.png",
                                    rightKey, 0.72f, std::move(onRight));
    return buttons;
}
