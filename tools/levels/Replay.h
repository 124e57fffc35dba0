#pragma once

#include <string>
#include <vector>

#include "core/BoardRecords.h"
#include "tools/levels/LevelFile.h"

class PullRules;

namespace levels {

// Where a level's hints lead.
struct ReplayResult {
    std::vector<LineNumber> lines;   // set 1 after its hints
    std::vector<LineNumber> lines2;  // double mode: set 2 after its hints
    std::string fault;               // why a hint could not be played; empty on success
};

// Plays the level's hints from its start through the core's pull function: "tips" on set 1,
// then in double mode "tips_2" on set 2 (the sets never interact, so the order of the two
// lists does not matter). Returns false, with the fault, at the first hint that names no line
// of the set or is refused.
bool replayTips(const PullRules& rules, const Level& level, ReplayResult& out);

// Plays the first `count` hints of one list on one set; the same faults.
bool replayList(const PullRules& rules, int mode, const std::vector<Tip>& tips, std::size_t count,
                std::vector<LineNumber>& lines, std::string& fault);

}  // namespace levels
