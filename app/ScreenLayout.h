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

// x of an item that stood at `fraction` of the reference width, kept as far from the left
// edge as it was there.
float fromLeft(float fraction);
// ... kept as far from the right edge.
float fromRight(float fraction);
// y of an item that stood at `fraction` of the reference height, kept as far from the top.
float fromTop(float fraction);
// x in a node `width` units across (a bar spanning the screen) of an item that stood at
// `fraction` of the reference width, kept as far from the node's right end.
float rightOf(float width, float fraction);

// Units kept free on either side of a text on the box or button it sits on.
inline constexpr float kTextPadding = 24.0f;
// Shrinks a text laid out wider than `room` units so that it fits; a text that fits keeps its
// size. Decided when the text is laid out, whatever language it came in.
void fitWidth(engine::Node* text, float room);
// The same for a text on `base` (a box or a button), with kTextPadding on either side.
void fitOn(engine::Node* text, const engine::Node* base);

}  // namespace ScreenLayout
