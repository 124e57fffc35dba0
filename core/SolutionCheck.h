#pragma once

#include <span>
#include <vector>

#include "core/BoardRecords.h"

// The figure the solution check compares with the goal, from the board's line sets:
//   mode 1: the active lines;
//   mode 2: each active line followed by its mirror (m(c), m(d)), the mirror left out when both
//           ends are on the middle row (the line is its own mirror);
//   mode 3: the active lines followed by the other set's lines (`other`; ignored otherwise).
// Writes into `out` (overwritten).
void boardFigure(int mode, std::span<const LineNumber> lines, std::span<const LineNumber> other,
                 std::vector<LineNumber>& out);
std::vector<LineNumber> boardFigure(int mode, std::span<const LineNumber> lines,
                                    std::span<const LineNumber> other);

// The second accepted goal of a few normal-mode levels (6, 30 and 36); empty for every other
// level and mode.
std::vector<LineNumber> altGoalLines(int mode, int level);

// Is the board solved? The goal and the alternative goal are merged once here, so each check
// only merges the board's figure: the same answer as GameFunction::checkFinish(figure, goal),
// or (normal levels 6, 30, 36) checkFinish(figure, altGoalLines).
class SolutionCheck {
public:
    SolutionCheck(int mode, int level, std::vector<LineNumber> goal);

    // `lines` is the active set; `other` the inactive set in double mode (ignored otherwise).
    bool isSolved(std::span<const LineNumber> lines, std::span<const LineNumber> other) const;
    // The same with caller-provided scratch storage, for tight loops.
    bool isSolved(std::span<const LineNumber> lines, std::span<const LineNumber> other,
                  std::vector<LineNumber>& scratch) const;

    // Is an already merged figure equal to the merged goal (either goal)?
    bool matchesMerged(std::span<const LineNumber> mergedFigure) const;

    int mode() const { return mode_; }
    const std::vector<LineNumber>& mergedGoal() const { return goal_; }

private:
    int mode_;                         // 1, 2 or 3
    std::vector<LineNumber> goal_;     // the goal, merged
    std::vector<LineNumber> altGoal_;  // the alternative goal, merged; empty when none
};

// Equality of two merged figures as sets of lines (either orientation).
bool sameMergedFigure(std::span<const LineNumber> x, std::span<const LineNumber> y);
