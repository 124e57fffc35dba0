/*
 * Builds the first level of a mode from fixed starting lines and hints, then plays the hints to
 * find the goal. Since the goal comes from the replay, changing a line or a hint changes the goal
 * with it.
 */
#include "tools/levels/Tutorials.h"

#include <cassert>

#include "core/Geometry.h"
#include "core/PullRules.h"
#include "core/SolutionCheck.h"
#include "tools/levels/Replay.h"

namespace levels {

Level tutorialLevel(int mode, const PullRules& rules) {
    Level level;
    level.mode = mode;
    level.number = 1;
    level.figure = "tutorial";
    switch (mode) {
        case 1:
            level.initLine = {{6, 8}, {8, 18}, {18, 16}, {16, 6}};
            level.tips = {{6, 8, 2}, {8, 18, 14}, {18, 16, 22}, {16, 6, 10}};
            break;
        case 2:
            level.initLine = {{16, 18}};
            level.tips = {{16, 18, 21}, {18, 21, 23}};
            break;
        default:
            level.initLine = {{6, 8}};
            level.initLine2 = {{16, 18}};
            level.tips = {{6, 8, 12}};
            level.tips2 = {{16, 18, 12}};
            break;
    }
    ReplayResult end;
    // Replayed outside the assert, so that it also runs where NDEBUG removes the assert; the goal
    // needs its result.
    const bool ok = replayTips(rules, level, end);
    assert(ok);
    (void)ok;
    level.goalLine = boardFigure(mode, end.lines, end.lines2);
    merger_vector(level.goalLine);
    return level;
}

}  // namespace levels
