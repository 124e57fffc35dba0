/*
 * Reduces "is the board solved" to comparing sets of merged lines. The constructor merges both
 * goals once; each isSolved() call builds the board's figure for the mode, merges it in a scratch
 * vector and hands it to matchesMerged(). Both sides must be merged the same way first, because
 * lines are then compared one for one.
 */
#include "core/SolutionCheck.h"

#include <algorithm>

#include "core/BoardPoints.h"
#include "core/Geometry.h"

void boardFigure(int mode, std::span<const LineNumber> lines, std::span<const LineNumber> other,
                 std::vector<LineNumber>& out) {
    // The spans must not view `out` itself: clearing it would end the lines they point to.
    out.clear();
    if (mode == 2) {
        for (const LineNumber& l : lines) {
            out.push_back(l);
            if (!(onMiddleRow(l.num1) && onMiddleRow(l.num2))) {
                out.push_back({mirrorPoint(l.num1), mirrorPoint(l.num2)});
            }
        }
        return;
    }
    out.assign(lines.begin(), lines.end());
    if (mode == 3) {
        out.insert(out.end(), other.begin(), other.end());
    }
}

std::vector<LineNumber> boardFigure(int mode, std::span<const LineNumber> lines,
                                    std::span<const LineNumber> other) {
    std::vector<LineNumber> out;
    boardFigure(mode, lines, other, out);
    return out;
}

std::vector<LineNumber> altGoalLines(int mode, int level) {
    if (mode != 1) {
        return {};
    }
    switch (level) {
        case 6:
            return {{1, 3},   {1, 5},   {3, 9},   {5, 11}, {11, 15},
                    {15, 21}, {21, 23}, {23, 19}, {19, 9}};
        case 30:
            return {{1, 16}, {16, 12}, {12, 18}, {18, 3},  {3, 7},
                    {7, 1},  {6, 8},   {8, 14},  {14, 10}, {10, 6}};
        case 36:
            return {{1, 16}, {16, 18}, {18, 3}, {3, 12}, {12, 1}, {11, 13}, {13, 17}, {17, 11}};
        default:
            return {};
    }
}

bool sameMergedFigure(std::span<const LineNumber> x, std::span<const LineNumber> y) {
    if (x.size() != y.size()) {
        return false;
    }
    // Equal sizes make this one-way search enough only while no line is listed twice: y = {a, a}
    // would match x = {a, b}. Two empty figures count as equal.
    return std::all_of(y.begin(), y.end(), [x](const LineNumber& goal) {
        return std::any_of(x.begin(), x.end(),
                           [goal](const LineNumber& l) { return sameLine(l, goal); });
    });
}

SolutionCheck::SolutionCheck(int mode, int level, std::vector<LineNumber> goal)
    : mode_(mode), goal_(std::move(goal)), altGoal_(altGoalLines(mode, level)) {
    merger_vector(goal_);
    merger_vector(altGoal_);
}

// The test for an empty altGoal_ keeps an empty figure from matching an alternative goal that does
// not exist.
bool SolutionCheck::matchesMerged(std::span<const LineNumber> mergedFigure) const {
    return sameMergedFigure(mergedFigure, goal_) ||
           (!altGoal_.empty() && sameMergedFigure(mergedFigure, altGoal_));
}

// Afterwards `scratch` holds the merged figure; its old content is lost.
bool SolutionCheck::isSolved(std::span<const LineNumber> lines, std::span<const LineNumber> other,
                             std::vector<LineNumber>& scratch) const {
    boardFigure(mode_, lines, other, scratch);
    merger_vector(scratch);
    return matchesMerged(scratch);
}

bool SolutionCheck::isSolved(std::span<const LineNumber> lines,
                             std::span<const LineNumber> other) const {
    std::vector<LineNumber> scratch;
    return isSolved(lines, other, scratch);
}
