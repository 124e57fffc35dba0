#pragma once

#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/Math.h"

class BoardSession;

// Opens every screen of the game in turn on the driven clock, for one window shape and one
// language, and hands each to `look` once it has come to rest: the boards of the three modes
// and their first tutorial steps, the hint tutorial, the finish box (with the share badge and
// with the messenger icon), the video offer, the mode help box, the hint and settings overlays,
// the unlock dialog in a level and in level selection, the start scene on each mode, the about
// panel, level selection on a first and a middle page, the cleared-all dialog, and last the
// launch and the intro (which reload the shared textures themselves).
struct ScreenTour {
    engine::Size window;        // window pixels of the shape
    engine::Language language;  // the device language
    // Called with the screen's name while it shows, and a way to step one frame.
    std::function<void(const std::string& name, const std::function<void()>& stepFrame)> look;
    // Steps taken between a screen's opening and its look, to let it come to rest.
    int restFrames = 60;

    // False, with the reason in `error`, when a screen could not be opened.
    bool run(std::string* error);
};
