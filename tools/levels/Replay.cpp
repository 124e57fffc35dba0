/*
 * Plays hint lists move by move on a working copy of a level's lines. Each accepted pull replaces
 * the line list, and the next hint is looked up in that new list, so hints must be played in
 * order.
 */
#include "tools/levels/Replay.h"

#include "core/PullRules.h"

namespace levels {

bool replayList(const PullRules& rules, int mode, const std::vector<Tip>& tips, std::size_t count,
                std::vector<LineNumber>& lines, std::string& fault) {
    PullResult out;
    for (std::size_t i = 0; i < count && i < tips.size(); ++i) {
        const Tip& t = tips[i];
        const int index = findLine(lines, t.num1, t.num2);
        const std::string name = "hint " + std::to_string(i + 1) + " (" + std::to_string(t.num1) +
                                 ", " + std::to_string(t.num2) + ") -> " + std::to_string(t.point);
        if (index < 0) {
            fault = name + " names no line on the board";
            return false;
        }
        if (!rules.applyPull({mode, lines, index, t.point}, out)) {
            fault = name + " is not a legal pull";
            return false;
        }
        // `lines` advances only after an accepted pull, so on failure it holds the position just
        // before the faulty hint.
        lines = out.lines;
    }
    return true;
}

bool replayTips(const PullRules& rules, const Level& level, ReplayResult& out) {
    out.lines = level.initLine;
    out.lines2 = level.initLine2;
    out.fault.clear();
    if (!replayList(rules, level.mode, level.tips, level.tips.size(), out.lines, out.fault)) {
        return false;
    }
    // If set 1 fails, set 2 is not played and `lines2` stays at its starting lines.
    if (level.mode == 3 &&
        !replayList(rules, level.mode, level.tips2, level.tips2.size(), out.lines2, out.fault)) {
        out.fault = "set 2 " + out.fault;
        return false;
    }
    return true;
}

}  // namespace levels
