#pragma once

#include "engine/Math.h"

namespace engine {
class Node;
}

// Where things go on a screen of any shape. Positions were measured on the 1080 x 1920
// reference (9:16), where all of these agree with the plain fractions of the screen; on other
// shapes an item keeps its distance from the edge it belongs to, a centred item its offset
// from the centre, and a text that must fit its room shrinks to it. The screen is
// C::getSize(), the visible area in design units, with its origin at the bottom left.
namespace ScreenLayout {

// The screen the positions were measured on.
inline constexpr engine::Size kReference{1080.0f, 1920.0f};

// What the platform keeps for itself along each edge (a notch, a camera hole, a rounded
// corner, a home indicator).
struct Insets {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
};
// The host reports its window's insets in window pixels before the game lays out a screen;
// screens built afterwards keep buttons, labels and the goal box clear of them, while
// backgrounds and the title bar's body still reach the edges. Negative values count as 0.
void setWindowInsets(const Insets& pixels);
Insets windowInsets();
// The same in design units for the current window: the visible area less these is the safe
// area.
Insets insets();
engine::Rect safeArea();

// x of an item that stood at `fraction` of the reference width, kept as far from the left
// edge of the safe area as it was from the screen's.
float fromLeft(float fraction);
// ... kept as far from the right edge.
float fromRight(float fraction);
// y of an item that stood at `fraction` of the reference height, kept as far from the top.
float fromTop(float fraction);
// ... kept as far from the bottom.
float fromBottom(float fraction);
// x in a node `width` units across (a bar spanning the screen) of an item that stood at
// `fraction` of the reference width, kept as far from the node's right end (less the safe
// area's right inset).
float rightOf(float width, float fraction);
// x of an item that stood at `fraction` of the reference width, kept as far from the middle
// of the safe area as it was from the reference's middle: things laid out over the board,
// which stays in the middle at its own size.
float fromCentre(float fraction);
// y of an item that stood at `fraction` of the reference height and goes with the goal box
// and the board, which a tall screen keeps together in the middle of the safe area.
float inBlock(float fraction);
// Height the safe area has beyond the reference's 1920: what a tall screen can spread
// between the items held to the top and those held to the bottom. 0 on 9:16.
float spareHeight();

// Units kept free on either side of a text on the box or button it sits on.
inline constexpr float kTextPadding = 24.0f;
// Shrinks a text laid out wider than `room` units so that it fits; a text that fits keeps its
// size. Decided when the text is laid out, whatever language it came in.
void fitWidth(engine::Node* text, float room);
// The same for a text on `base` (a box or a button), with kTextPadding on either side.
void fitOn(engine::Node* text, const engine::Node* base);

}  // namespace ScreenLayout
