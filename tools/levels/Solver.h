#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/BoardRecords.h"
#include "tools/levels/GridEdges.h"

namespace levels {

// A level as the solver sees it: the starting line sets and the figures that count as solved.
struct Problem {
    int mode = 1;                                // 1 normal, 2 copy, 3 double
    std::vector<LineNumber> lines;               // the first (in normal and copy mode the only) set
    std::vector<LineNumber> lines2;              // double mode: the second set
    std::vector<std::vector<LineNumber>> goals;  // accepted figures: the goal, maybe an alternative
};

// One pull: line num1-num2 of a set onto a point.
struct Move {
    int set = 1;    // 1 or 2 (always 1 outside double mode)
    int num1 = 0;   // one end of the pulled line
    int num2 = 0;   // the other end
    int point = 0;  // the point it is pulled onto

    friend bool operator==(const Move&, const Move&) = default;
};

// How much work one search may do.
struct SolverLimits {
    int maxMoves = 12;                 // longest solution looked for
    std::int64_t nodeBudget = 400000;  // states expanded before giving up
};

enum class SolveOutcome {
    Solved,      // a shortest solution was found
    NoSolution,  // none within maxMoves (proven)
    GaveUp,      // the node budget ran out first
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::GaveUp;  // what the search established
    int moves = -1;                               // Solved: the minimal number of moves
    int provenBound = 0;                          // no solution has fewer moves than this
    std::vector<Move> path;                       // Solved: one shortest solution
    std::int64_t expanded = 0;                    // states expanded
    std::int64_t children = 0;  // legal pulls that survived the pruning, over all expansions
};

// How the search keeps its books. Both kinds expand the same states in the same order and give
// the same results: Reference recomputes every bound from the position and keys positions by
// strings, the plain statement of the search that the fast one is tested and timed against.
enum class SearchKind { Fast, Reference };

// Shortest solutions by iterative deepening (IDA*) over the core's own pull function.
//
// What keeps the search small, all of it sound for starting sets in which no two lines of a
// set cross or overlap and no end point lies inside a line (a "clean" start; moves keep a set
// clean):
//   - end points never go away, so every end point must lie on the goal figure;
//   - a set's lines never overlap, so a point can never end more lines of one set than the
//     figure has edges there, and a pull gives its target two more;
//   - every stroke end of the goal (and in normal mode every crossing, since lines cannot
//     cross) must become an end point, and each move adds at most one: the missing ones are a
//     lower bound (copy mode: counted per mirror pair);
//   - a line that leaves the figure must itself be pulled, one per move: another bound;
//   - double mode: the two sets never interact, so moves are taken set 1 first, then set 2.
// Starts that are not clean are still solved, with only the first bound and the stroke ends.
// Solved states are confirmed with the core's solution check.
class Solver {
public:
    explicit Solver(const GridEdges& edges, SearchKind kind = SearchKind::Fast)
        : edges_(edges), kind_(kind) {}

    SolveResult solve(const Problem& problem, const SolverLimits& limits = {}) const;

    // The search's lower bound for the start: no solution is shorter. -1 when the start can
    // provably reach no goal.
    int lowerBound(const Problem& problem) const;

    // Every legal pull of a position, without pruning (the branching a player faces).
    int legalPulls(int mode, std::span<const LineNumber> lines) const;

    // Is a set clean: no two lines crossing or overlapping, no end point inside a line?
    bool isClean(std::span<const LineNumber> lines) const;

private:
    const GridEdges& edges_;  // the board's edges and pull rules
    SearchKind kind_;         // which bookkeeping solve() uses
};

}  // namespace levels
