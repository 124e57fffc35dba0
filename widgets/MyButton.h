#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/ui/Button.h"

// The game's push button: normal, pressed and disabled images switched without any zoom, and
// the button click sound when a touch is released on it (silent while the button is faded out
// to opacity 0). The sound comes before the button's callbacks.
class MyButton : public engine::Button {
public:
    // Null if the widget cannot be built (the normal image is missing).
    static std::shared_ptr<MyButton> create(std::string_view normal, std::string_view pressed,
                                            std::string_view disabled,
                                            TextureResType type = TextureResType::Plist);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void releaseUpEvent() override;
};

// Calls `handler` when a touch that began on `button` is released on it: the one phase the
// game's buttons act on. Nothing for a null button (one whose image failed to load).
inline void onEnded(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    button->addTouchEventListener(
        [handler = std::move(handler)](engine::Button*, engine::Button::TouchEventType type) {
            if (type == engine::Button::TouchEventType::Ended) handler();
        });
}
