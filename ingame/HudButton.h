#pragma once

#include <functional>
#include <utility>

#include "widgets/MyButton.h"

// The level's screens build their buttons as MyButton; this names them for the HUD and gives
// the one way those screens react to one: when a touch that began on it is released on it.
using HudButton = MyButton;

inline void onRelease(engine::Button* button, std::function<void()> handler) {
    onEnded(button, std::move(handler));
}
