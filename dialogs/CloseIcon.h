#pragma once

#include <array>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The three-bar icon of the settings button that the in-level overlays lay over it: the bars
// turn into a cross while an overlay opens and back into bars while it closes.
class CloseIcon {
public:
    // The three bars (top, middle, bottom) on `button` at 63.5 %, 50 % and 36.5 % of its
    // height; a missing picture leaves its slot null.
    static std::array<engine::Sprite*, 3> addBars(engine::Node* button);
    // The vertical distance from one bar to the next (0 without bars).
    static float barOffset(const std::array<engine::Sprite*, 3>& bars);

    // Top bar down and turned to 65° then 48°, middle bar faded out, bottom bar up and turned
    // to −65° then −48°; 0.25 s per step, sine-out.
    static void morphToCross(const std::array<engine::Sprite*, 3>& bars, float offset);
    // The way back: top bar up through −12° to 0°, middle bar faded in, bottom bar down
    // through 12° to 0°.
    static void morphToBars(const std::array<engine::Sprite*, 3>& bars, float offset);
};
