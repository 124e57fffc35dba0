#pragma once

#include <array>
#include <limits>
#include <span>
#include <vector>

#include "core/BoardRecords.h"
#include "tools/levels/GridEdges.h"
#include "tools/levels/Solver.h"

namespace levels {

// What the minimal-move searches share: the facts about each accepted figure they prune with,
// and the small point-mask helpers. The bounds themselves are explained in Solver.h.

inline constexpr int kDead = std::numeric_limits<int>::max();  // no goal can be reached
inline constexpr int kMaxGoals = 4;                            // a goal and its alternatives
// Rows 0 to 2: one point of every mirror pair (the middle row pairs with itself).
inline constexpr PointMask kUpperHalf = (PointMask{1} << 15) - 1;

PointMask mirrorMask(PointMask m);
PointMask endPoints(std::span<const LineNumber> lines);

// What the search needs to know about one accepted figure.
struct GoalInfo {
    std::vector<LineNumber> lines;        // the figure as given, for the final confirmation
    EdgeSet edges;                        // its edges
    PointMask points = 0;                 // points on it
    PointMask required = 0;               // points that must end a line of some set
    std::array<int, kPointCount> arms{};  // edges of the figure at each point
    std::vector<char> leaves;             // [a * 25 + b]: line a-b has an edge off the figure
};

// One position: the line sets, and in double mode whether set 1 is frozen.
struct State {
    std::array<std::vector<LineNumber>, 2> sets;  // set 1, set 2 (empty outside double mode)
    bool secondOnly = false;  // double mode: a set-2 move was made, set 1 moves no more
};

// One GoalInfo per accepted figure of the problem; `clean` says the start is clean.
std::vector<GoalInfo> searchGoals(const GridEdges& edges, const Problem& problem, bool clean);

// No two lines crossing or overlapping, no end point inside a line.
bool cleanSet(const PullRules& rules, std::span<const LineNumber> lines);

}  // namespace levels
