/*
 * Checks levels against the rules of the game and gathers what it finds as faults and notes.
 * verify() has verifyAll() run verifyLevel() on each level, spread over threads, and then goes
 * through the reports in level order to add what only a whole list can show: numbering,
 * duplicates, level counts and the difficulty curve. Within a level, the hints are played first;
 * only if no fault turns up does the solver look for something shorter.
 */
#include "tools/levels/Verifier.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <map>
#include <string>
#include <thread>

#include "core/GameFunction.h"
#include "core/Geometry.h"
#include "core/LevelData.h"
#include "core/PullRules.h"
#include "core/SolutionCheck.h"
#include "tools/levels/Tutorials.h"

namespace levels {
namespace {

std::string linesText(const std::vector<LineNumber>& lines) {
    std::string s;
    for (const LineNumber& l : lines) {
        if (!s.empty()) s += " ";
        s += "(" + std::to_string(l.num1) + "," + std::to_string(l.num2) + ")";
    }
    return s;
}

// The same set of lines, whatever their order and orientation.
std::vector<int> canonicalLines(const std::vector<LineNumber>& lines) {
    std::vector<int> codes;
    for (const LineNumber& l : lines) {
        // The smaller end goes first, so 8-6 and 6-8 both become 6 * kPointCount + 8. Sorting then
        // removes the order of the lines, while repeated lines stay repeated.
        codes.push_back(std::min(l.num1, l.num2) * kPointCount + std::max(l.num1, l.num2));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Compares place by place, so the same hints in another order count as different.
bool sameTips(const std::vector<Tip>& x, const std::vector<Tip>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!y[i].matches(x[i].num1, x[i].num2, x[i].point)) return false;
    }
    return true;
}

}  // namespace

// Any mode other than 1 and 2 is named double.
const char* modeName(int mode) {
    switch (mode) {
        case 1:
            return "normal";
        case 2:
            return "copy";
        default:
            return "double";
    }
}

std::string VerifyReport::summary() const {
    return "levels: " + std::to_string(checked) + " checked, " + std::to_string(valid) +
           " valid, " + std::to_string(failing) + " failing";
}

// Collects every fault it meets instead of stopping at the first, so one run shows as much as
// possible. Only the final search for a shorter solution depends on there being no faults.
LevelReport Verifier::verifyLevel(const Level& level, const VerifyOptions& options) const {
    const PullRules& rules = edges_.rules();
    LevelReport r;
    r.mode = level.mode;
    r.number = level.number;
    r.hintMoves = static_cast<int>(level.tips.size() + level.tips2.size());
    r.startLines = static_cast<int>(level.initLine.size() + level.initLine2.size());
    auto fault = [&](std::string text) { r.faults.push_back(std::move(text)); };

    // Merged in a copy; the solution check and the solver below get the level's own goal lines.
    std::vector<LineNumber> merged = level.goalLine;
    merger_vector(merged);
    const EdgeSet goalEdges = edges_.figure(merged);
    r.goalLines = static_cast<int>(merged.size());
    // pointsOf() gives a bit mask, so the number of set bits is the number of points.
    r.goalPoints = std::popcount(edges_.pointsOf(goalEdges));
    if (merged.empty()) fault("the goal figure is empty");

    if (!solver_.isClean(level.initLine) || !solver_.isClean(level.initLine2)) {
        fault("starting lines cross, overlap or run through an end point");
    }
    const SolutionCheck check(level.mode, level.number, level.goalLine);
    if (check.isSolved(level.initLine, level.initLine2)) fault("solved at the start");

    // Every hint must be legal, and only the last one may finish the level: in double mode
    // the sets can be played in any interleaving, so every partial combination is checked.
    bool hintsValid = true;
    const std::size_t n1 = level.tips.size();
    // Outside double mode n2 is 0, so the inner loop below runs once per step, with j = 0, and
    // tests the first set's progress alone.
    const std::size_t n2 = level.mode == 3 ? level.tips2.size() : 0;
    PullResult pulled;
    // Plays hint i of a list on a set; false with a fault when it cannot be played.
    const auto play = [&](const std::vector<Tip>& tips, std::size_t i, std::vector<LineNumber>& set,
                          const char* list) {
        const Tip& t = tips[i];
        const std::string name = std::string(list) + std::to_string(i + 1) + " (" +
                                 std::to_string(t.num1) + ", " + std::to_string(t.num2) + ") -> " +
                                 std::to_string(t.point);
        // Looked up afresh for each hint, because a pull replaces the set and earlier indexes no
        // longer apply.
        const int index = findLine(set, t.num1, t.num2);
        if (index < 0) {
            fault(name + " names no line on the board");
            return false;
        }
        if (!rules.applyPull({level.mode, set, index, t.point}, pulled)) {
            fault(name + " is not a legal pull");
            return false;
        }
        // The set changes only after a legal pull; a failed hint leaves it as it was.
        set = pulled.lines;
        return true;
    };
    std::vector<LineNumber> set1 = level.initLine;
    // set1 keeps its pulls from one round to the next, while set2 restarts from its initial lines
    // each round and replays its hints. Two hints in each set thus give 3 * 3 = 9 positions, the
    // start included. The inner breaks leave only the inner loop; hintsValid ends the outer one.
    for (std::size_t i = 0; i <= n1 && hintsValid; ++i) {
        if (i > 0 && !play(level.tips, i - 1, set1, "hint ")) {
            hintsValid = false;
            break;
        }
        std::vector<LineNumber> set2 = level.initLine2;
        for (std::size_t j = 0; j <= n2; ++j) {
            if (j > 0 && !play(level.tips2, j - 1, set2, "set 2 hint ")) {
                hintsValid = false;
                break;
            }
            const bool solved = check.isSolved(set1, set2);
            // With 2 hints for set 1 and 1 for set 2, only i = 2, j = 1 is last and must be
            // solved; i = 1, j = 1 must not be. The start, i + j = 0, is left out of the
            // early-finish fault because it was tested above.
            const bool last = i == n1 && j == n2;
            if (last && !solved) {
                fault("the hints do not reach the goal: they end at " + linesText(set1) +
                      (level.mode == 3 ? " + " + linesText(set2) : std::string()));
                hintsValid = false;
            } else if (!last && solved && (i + j) > 0) {
                fault("solved after " + std::to_string(i + j) + " of the " +
                      std::to_string(r.hintMoves) + " hint moves");
                hintsValid = false;
            }
        }
    }

    if (level.mode == 2 && !(edges_.mirror(goalEdges) == goalEdges)) {
        fault("the goal is not symmetric about the middle row");
    }
    if (level.mode == 3) {
        if (level.tips.empty() || level.tips2.empty()) fault("a set has no hint moves");
        for (const auto* set : {&level.initLine, &level.initLine2}) {
            // One line off the goal is enough to force a move in this set. An empty set has none,
            // so it is reported too.
            const bool leaves = std::any_of(set->begin(), set->end(), [&](const LineNumber& l) {
                return !edges_.lineEdges(l.num1, l.num2).subsetOf(goalEdges);
            });
            if (!leaves) {
                fault(std::string("set ") + (set == &level.initLine ? "1" : "2") +
                      " need not move: all its lines lie on the goal");
            }
        }
    }
    // The guided tutorial plays fixed moves, so level 1 has to match them: starting lines in any
    // order or direction, hints in exact sequence, and the goal as a figure.
    if (level.number == 1) {
        const Level t = tutorialLevel(level.mode, rules);
        if (canonicalLines(t.initLine) != canonicalLines(level.initLine) ||
            canonicalLines(t.initLine2) != canonicalLines(level.initLine2) ||
            !sameTips(t.tips, level.tips) || !sameTips(t.tips2, level.tips2) ||
            !GameFunction::checkFinish(t.goalLine, level.goalLine)) {
            fault("level 1 is not the tutorial's level");
        }
    }
    if (level.mode == 1 && level.number == 2 && r.hintMoves > 2) {
        fault("level 2 (the hint tutorial) takes " + std::to_string(r.hintMoves) + " moves");
    }

    const std::vector<LineNumber> alt = altGoalLines(level.mode, level.number);
    if (!alt.empty()) {
        std::vector<LineNumber> altMerged = alt;
        merger_vector(altMerged);
        if (sameMergedFigure(altMerged, merged)) fault("the goal equals the alternative figure");
        // The alternative is the only goal here, so a solution found really reaches it and not the
        // main figure.
        Problem p{level.mode, level.initLine, level.initLine2, {alt}};
        const SolveResult s = solver_.solve(p, options.altLimits);
        if (s.outcome == SolveOutcome::Solved) {
            r.altMoves = s.moves;
        } else if (s.outcome == SolveOutcome::NoSolution) {
            // NoSolution is proven up to the move limit, whereas running out of budget proves
            // nothing; hence the two different texts. Both are faults.
            fault("the alternative figure cannot be reached within " +
                  std::to_string(options.altLimits.maxMoves) + " moves");
        } else {
            fault("could not show the alternative figure reachable (search budget spent)");
        }
    }

    r.legalPulls = solver_.legalPulls(level.mode, level.initLine) +
                   (level.mode == 3 ? solver_.legalPulls(level.mode, level.initLine2) : 0);
    // The hints are now known to solve the level, so the search only has to look for something
    // shorter. A level without hints cannot get here: its start is either solved or short of the
    // goal, and both are faults.
    if (hintsValid && r.faults.empty()) {
        Problem p{level.mode, level.initLine, level.initLine2, {level.goalLine}};
        // Players may finish on either figure, so a shorter way to the alternative counts as well.
        if (!alt.empty()) p.goals.push_back(alt);
        SolverLimits limits = options.limits;
        // With 5 hints and a limit of 12, solutions of up to 4 moves are sought; finding none
        // shows that 5 is minimal.
        limits.maxMoves = std::min(limits.maxMoves, r.hintMoves - 1);
        const SolveResult s = solver_.solve(p, limits);
        r.expanded = s.expanded;
        r.children = s.children;
        if (s.outcome == SolveOutcome::Solved) {
            r.minimalMoves = s.moves;
            r.notes.push_back("the hints take " + std::to_string(r.hintMoves) + " moves, " +
                              std::to_string(s.moves) + " suffice");
        } else if (s.outcome == SolveOutcome::NoSolution) {
            r.minimalMoves = r.hintMoves;
        } else {
            // Recorded as a note, not a fault: the hints still solve the level, only their
            // minimality stays open.
            r.solverGaveUp = true;
            r.notes.push_back("solver gave up after " + std::to_string(s.expanded) +
                              " states: no solution shorter than " + std::to_string(s.provenBound) +
                              " moves, the hints take " + std::to_string(r.hintMoves));
        }
    }
    return r;
}

// Entry i of d belongs to level i + 1. Adds to the faults for two reasons: an early level outside
// 1 to 3 moves, or a median that drops as the window slides on.
void Verifier::checkCurve(int mode, const std::vector<int>& d, std::vector<std::string>& faults) {
    const std::string name = modeName(mode);
    // Covers levels 2 to 10; level 1 is exempt.
    for (std::size_t i = 1; i < d.size() && i < 10; ++i) {
        if (d[i] < 1 || d[i] > 3) {
            faults.push_back(name + " level " + std::to_string(i + 1) + " needs " +
                             std::to_string(d[i]) + " moves; early levels need 1 to 3");
        }
    }
    // Twice the median of ten: the sum of the two middle values.
    auto median2 = [&](std::size_t from) {
        std::vector<int> w(d.begin() + static_cast<std::ptrdiff_t>(from),
                           d.begin() + static_cast<std::ptrdiff_t>(from + 10));
        std::sort(w.begin(), w.end());
        // Staying with the sum keeps the comparison in whole numbers: middle values 4 and 5 give 9
        // instead of 4.5.
        return w[4] + w[5];
    };
    // Each window of ten is compared with the one starting a level earlier, first levels 2-11 with
    // 1-10, so lists shorter than 11 have nothing to compare. Equal medians pass.
    for (std::size_t i = 1; i + 10 <= d.size(); ++i) {
        if (median2(i) < median2(i - 1)) {
            faults.push_back(name + " difficulty falls: the median of levels " +
                             std::to_string(i + 1) + "-" + std::to_string(i + 10) +
                             " is below that of levels " + std::to_string(i) + "-" +
                             std::to_string(i + 9));
        }
    }
}

std::vector<LevelReport> Verifier::verifyAll(const LevelSet& levels,
                                             const VerifyOptions& options) const {
    std::vector<const Level*> all;
    for (const auto& list : levels) {
        for (const Level& level : list) all.push_back(&level);
    }
    // Sized before any worker starts, so each one writes to its own element without a lock and
    // nothing is reallocated meanwhile.
    std::vector<LevelReport> reports(all.size());
    // Each level's checks stand alone, so workers take levels one at a time; each report goes
    // to its level's place, which keeps the report independent of the timing. The last levels
    // of a mode are the hardest, so they are handed out first: a long search started late
    // would leave the other threads idle at the end.
    std::atomic<std::size_t> taken{0};
    const auto work = [&] {
        // The atomic increment hands every k to exactly one worker. With 90 levels, k = 0 takes
        // index 89.
        for (std::size_t k = taken++; k < all.size(); k = taken++) {
            const std::size_t i = all.size() - 1 - k;
            reports[i] = verifyLevel(*all[i], options);
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown; that counts as one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads =
        std::min(options.threads > 0 ? options.threads : cores, static_cast<int>(all.size()));
    std::vector<std::jthread> helpers;
    // Starts at 1 because the calling thread is a worker itself.
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    return reports;
}

VerifyReport Verifier::verify(const LevelSet& levels, const VerifyOptions& options) const {
    VerifyReport report;
    std::vector<LevelReport> reports = verifyAll(levels, options);
    // Runs through the reports in step with the lists; this relies on verifyAll() returning them
    // in list order, mode after mode.
    std::size_t next = 0;
    for (int mode = 1; mode <= 3; ++mode) {
        const auto& list = levels[mode - 1];
        // Made anew for each mode, so equal levels in different modes are not duplicates.
        std::map<std::pair<std::vector<int>, std::vector<int>>, int> seen;
        std::vector<int> difficulty;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Level& level = list[i];
            LevelReport r = std::move(reports[next++]);
            if (level.number != static_cast<int>(i) + 1) {
                r.faults.push_back("out of order: found at position " + std::to_string(i + 1));
            }
            std::vector<LineNumber> goal = level.goalLine;
            merger_vector(goal);
            std::vector<int> start = canonicalLines(level.initLine);
            // Line codes are never negative, so -1 marks where the second set begins. Without it,
            // sets {a, b} and {c} would look the same as {a} and {b, c}.
            start.push_back(-1);
            const std::vector<int> start2 = canonicalLines(level.initLine2);
            start.insert(start.end(), start2.begin(), start2.end());
            // emplace() keeps the entry already there, so a third copy is also reported against
            // the first level's number.
            const auto [it, fresh] =
                seen.emplace(std::pair{start, canonicalLines(goal)}, level.number);
            if (!fresh) r.faults.push_back("the same as level " + std::to_string(it->second));
            difficulty.push_back(r.difficulty());
            ++report.checked;
            // Counted only now, after the order and duplicate faults have been added to the
            // report.
            ++(r.valid() ? report.valid : report.failing);
            report.levels.push_back(std::move(r));
        }
        // List lengths and the difficulty curve are judged only on request, as they make sense for
        // a full set of levels and not for a selection.
        if (options.checkFile) {
            const int want = LevelData::kLevelCounts[mode - 1];
            if (static_cast<int>(list.size()) != want) {
                report.fileFaults.push_back(std::string(modeName(mode)) + " mode has " +
                                            std::to_string(list.size()) +
                                            " levels, the game needs " + std::to_string(want));
            }
            checkCurve(mode, difficulty, report.fileFaults);
        }
    }
    return report;
}

}  // namespace levels
