#pragma once

#include <string>

#include "SheetSet.h"

// Every frame of the three sheets in a labelled grid on a checkerboard.
bool contactSheet(SheetSet& sheets, const std::string& out);
// The level screen of a mode (1..3) at 1080 x 1920 as the HUD lays it out: background, title
// bar, goal box with a goal figure, the card with its 25 points, some lines (and their mirror or
// second set), a grabbed line's rings, a hint arrow and the bottom buttons. With `finish` the
// finish box is shown over it.
bool levelScreen(SheetSet& sheets, int mode, bool finish, const std::string& out);
// The start scene and the level selection of a mode.
bool startScreen(SheetSet& sheets, int mode, const std::string& out);
bool levelSelection(SheetSet& sheets, int mode, const std::string& out);
// The overlays and dialogs: hint and settings overlays, unlock and mode help boxes, the about
// panel and the launch splash, one PNG each in `dir`.
bool overlays(SheetSet& sheets, const std::string& dir);
