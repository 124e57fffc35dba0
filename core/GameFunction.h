#pragma once

#include "core/GameRules.h"

// The board's pure operations under the name the game gives them, for code that works without
// the engine (tools, the rules' tests). The game itself includes core/board/GameFunction.h,
// whose GameFunction adds the sprite helpers to the same operations; a file includes one of the
// two headers, never both.
using GameFunction = GameRules;
