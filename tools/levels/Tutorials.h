#pragma once

#include "tools/levels/LevelFile.h"

class PullRules;

namespace levels {

// Level 1 of a mode: the level the guided tutorial walks through, move by move. Its starting
// lines and hints are fixed by the tutorial's steps; its goal is the figure those moves make.
Level tutorialLevel(int mode, const PullRules& rules);

}  // namespace levels
