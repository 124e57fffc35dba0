#pragma once

#include "engine/Math.h"

namespace engine {
class ClippingNode;
class Label;
class Node;
}  // namespace engine

// The hint's arrow: a shaft and a head, both drawn pointing up and turned towards the target,
// seen only outside a wide mask that shrinks towards the target (the arrow draws itself from
// the start) and then grows back from the start (it rubs itself out), for ever.
class HintArrow {
public:
    // Half of one cycle of the board's hints: 2.4 s per cycle.
    static constexpr float kHalfCycle = 1.2f;
    // Z-order of the arrow in its parent.
    static constexpr int kZOrder = 10;

    // Builds the arrow from `a` to `b` (in `parent`'s space) with half-cycle `t` seconds and
    // adds it to `parent`. Null when the art is missing or a and b are too close for a head.
    static engine::ClippingNode* make(engine::Node* parent, engine::Vec2 a, engine::Vec2 b,
                                      float t);

    // The rotation (degrees, clockwise) that turns art pointing up into the direction d.
    static float rotationFor(engine::Vec2 d);
};

// The double-mode cue that asks for a double tap: the text "double_tap", pulsing twice and
// resting, for ever.
class DoubleTapCue {
public:
    // Z-order of a tutorial's cue on the board layer, over the tutorial's dimming.
    static constexpr int kZOrder = 8;
    // Z-order of a hint's cue on the card, with the hint arrow: inside the HUD, so the HUD's
    // overlays draw over it.
    static constexpr int kCardZOrder = HintArrow::kZOrder;

    // Adds the cue to `parent` centred on the world position `at`: a tutorial's white text over
    // the dimming (on the board layer), else a hint's black text (on the card). Null when the
    // font is missing.
    static engine::Label* make(engine::Node* parent, engine::Vec2 at, bool overDimming);
};
