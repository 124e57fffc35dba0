#pragma once

#include "engine/Math.h"

// Where things go on a screen of any shape. Positions were measured on the 1080 x 1920
// reference (9:16), where all of these agree with the plain fractions of the screen; on other
// shapes an item keeps its distance from the edge it belongs to, a centred item its offset
// from the centre, and a group that must fit scales down to the room it has. The screen is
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
// Pixels of `length` on the reference measured from the given edge: the same distances as
// the fractions above, for layouts inside a node that spans the screen.
float rightOf(float width, float fraction);

// The uniform scale, at most 1, at which something `size` units large fits into `room`.
float fitScale(engine::Size size, engine::Size room);

}  // namespace ScreenLayout
