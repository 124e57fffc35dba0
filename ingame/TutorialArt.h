#pragma once

#include <span>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class ClippingNode;
class Label;
class Node;
class Sprite;
}  // namespace engine

// The pieces a tutorial step shows on the board layer: the dimming with its lit windows, the
// hand that performs the move over and over, and the sliding line of text. The board decides
// what each step shows (MyGame::makeTutorials); these only draw.
class TutorialArt {
public:
    // Z-orders on the board layer.
    static constexpr int kBlackBoxZ = 3;
    static constexpr int kHandZ = 5;
    static constexpr int kTextZ = 5;
    // The hand picture's fingertip lies this far up and left of its centre.
    static constexpr engine::Vec2 kFingertipOffset{122.5f, -90.0f};
    // Room around the lit move on each side together.
    static constexpr float kWindowMargin = 128.0f;

    // How the hand moves.
    enum class HandLoop {
        Drag,       // press, slide to the end, fade out
        DoubleTap,  // two presses on the spot
    };

    // A lit window: its centre and size in world space.
    struct Window {
        engine::Vec2 centre;  // middle of the window
        engine::Size size;    // its extent
    };

    // The dimming: a black full-screen layer at 153 seen everywhere but inside `windows`
    // (nine-slice help boxes), added to `board` faded out and fading in over 0.3 s after
    // `delay`. Null when the help box picture is missing.
    static engine::ClippingNode* makeBlackBox(engine::Node* board, std::span<const Window> windows,
                                              float delay);
    // The window around a move given by the bounding box of its lit points.
    static Window windowAround(const engine::Rect& lit);

    // The hand, from `start` to `end` (world space, the fingertip offset already applied),
    // starting its loop after `firstDelay` and resting `pause` between loops; a drag moves at
    // `speed` units per second. Null when the picture is missing.
    static engine::Sprite* makeHand(engine::Node* board, engine::Vec2 start, engine::Vec2 end,
                                    HandLoop loop, float firstDelay, float pause, float speed);

    // The step's text, sliding in from the left to (W/2, H/9) after `delay`.
    static engine::Label* makeText(engine::Node* board, std::string_view text, float delay);

    // Takes a text away: it slides on to the right while fading out, then goes.
    static void slideTextAway(engine::Node* text);
    // Takes a black box away: it fades out over 0.3 s, then goes.
    static void fadeBlackBoxAway(engine::Node* blackBox);
};
