#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Node;
}

// What a player sees of a screen, read from its scene graph without drawing it: every button,
// label and picture that shows (visible, displayed opacity above 0) with its box in world
// space, and what of it is held to the screen's edges.
//
// The rule for what is held: buttons, labels and pictures are; colour layers (the dimming),
// particles and clipping stencils are not, since they are no sprite, label or button. A picture
// that spans the whole visible width or height is a backdrop or a band across the screen (the
// backgrounds, the title bar) and is not held itself, while what it carries is. A node lying
// wholly outside the visible rectangle is off stage (the neighbouring pages of a carousel or a
// page view, the spare card waiting beside the board) and is not held either; whether something
// that belongs on stage has wandered off is what the reference shape's record answers.
//
// Pictures and labels keep a margin from the edges, measured on what they paint (a sprite's
// frame without the transparent border the sheet trimmed away); a button's touch area has to
// lie on the screen. A side lying exactly on an edge is a tab fixed to that edge (the about
// and mode tabs) and keeps no margin there. A picture running actions of its own is an
// animation (the tutorial's pointing hand) and is not held; nor is anything found elsewhere a
// frame later (dropMoving): mid-way that leaves what flies in or out. Touchable
// buttons are those enabled, taking touches and not covered: a full-screen layer inside a screen's
// layer (a dialog, an overlay, a shield) takes the touches meant for everything drawn before it.
namespace scenebounds {

struct Element {
    // From the scene down, each child as its drawing order and its place among the siblings
    // of that order, then the kind: "/0.0/3.1/0.2:label".
    std::string path;
    std::string kind;  // "button", "label" or "picture"
    std::string text;  // a label's text
    engine::Rect box;  // world-space box of what it paints
    // World-space box of its content as laid out (a sprite's whole frame, transparent border
    // included): where the layout put it, whatever the art inside looks like.
    engine::Rect placed;
    bool touchable = false;  // a button that takes touches now
    bool held = false;       // held to the visible rectangle by the rule above
    engine::Rect frame;      // a label's: the painted box of the button or picture it is on
    bool framed = false;     // the label sits on a button or picture
};

std::vector<Element> walk(const engine::Node& root, const engine::Rect& visible);

// Problems of one screen, one line each: held elements closer than `margin` to an edge of
// `visible` (or across it), labels running past the button or picture they sit on, and pairs
// of touchable buttons that overlap.
std::vector<std::string> problems(const std::vector<Element>& elements, const engine::Rect& visible,
                                  float margin);

// Marks elements of `now` that stand elsewhere in `later` (the same screen a frame on) as in
// motion: not held, not touchable.
void dropMoving(std::vector<Element>& now, const std::vector<Element>& later);

// The running scene (the scene coming in, during a transition) on the director's visible
// rectangle, read, `stepFrame` called once, and read again to drop what is in motion.
std::vector<Element> walkRunningScene(const std::function<void()>& stepFrame);
// Its problems with the usual 16-unit margin.
std::vector<std::string> runningSceneProblems(const std::function<void()>& stepFrame,
                                              float margin = 16.0f);

}  // namespace scenebounds
