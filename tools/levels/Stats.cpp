/*
 * Turns a finished verification report into text, one mode at a time. Both printers pick out a
 * mode's levels through ofMode() and only read the report. printStats() prints per-level moves,
 * then averages and maxima, and ends by calling printHistograms().
 */
#include "tools/levels/Stats.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <ostream>

namespace levels {
namespace {

// The pointers lead into the report, which must outlive them.
std::vector<const LevelReport*> ofMode(const VerifyReport& report, int mode) {
    std::vector<const LevelReport*> out;
    for (const LevelReport& r : report.levels) {
        if (r.mode == mode) out.push_back(&r);
    }
    return out;
}

}  // namespace

void printHistograms(const VerifyReport& report, std::ostream& out) {
    for (int mode = 1; mode <= 3; ++mode) {
        // An ordered map, so the move counts come out ascending.
        std::map<int, int> histogram;
        for (const LevelReport* r : ofMode(report, mode)) ++histogram[r->difficulty()];
        out << modeName(mode) << " minimal moves:";
        for (const auto& [moves, n] : histogram) out << " " << moves << ":" << n;
        out << "\n";
    }
}

void printStats(const VerifyReport& report, std::ostream& out) {
    for (int mode = 1; mode <= 3; ++mode) {
        const auto levels = ofMode(report, mode);
        // Skipping an empty mode also keeps the divisor n below from being zero. printHistograms()
        // still prints a line for such a mode.
        if (levels.empty()) continue;
        out << modeName(mode) << " mode: " << levels.size() << " levels\n";
        out << "  moves per level (minimal/hints):";
        for (const LevelReport* r : levels) {
            out << " " << r->difficulty();
            // A level reads "3" when the hints are minimal and "3/5" when 3 moves suffice but the
            // hints take 5; a "?" follows when the solver gave up.
            if (r->minimalMoves != r->hintMoves) out << "/" << r->hintMoves;
            if (r->solverGaveUp) out << "?";
        }
        out << "\n";
        double legal = 0, branching = 0, goalLines = 0, goalPoints = 0, startLines = 0;
        std::int64_t expanded = 0;
        int maxGoalLines = 0, maxStart = 0;
        for (const LevelReport* r : levels) {
            legal += r->legalPulls;
            // Averages the ratios of the levels, so a level with a huge search weighs no more than
            // a small one: 30 children over 10 states adds 3. The test avoids dividing by zero
            // where no search ran.
            if (r->expanded > 0) branching += static_cast<double>(r->children) / r->expanded;
            expanded += r->expanded;
            goalLines += r->goalLines;
            goalPoints += r->goalPoints;
            startLines += r->startLines;
            maxGoalLines = std::max(maxGoalLines, r->goalLines);
            maxStart = std::max(maxStart, r->startLines);
        }
        const double n = static_cast<double>(levels.size());
        out << std::fixed << std::setprecision(1);
        out << "  solver branching: " << legal / n << " legal pulls at the start on average, "
            << branching / n << " followed per state after pruning, " << expanded
            << " states expanded in all\n";
        out << "  figure sizes: " << goalLines / n << " goal lines (at most " << maxGoalLines
            << "), " << goalPoints / n << " points on the goal, " << startLines / n
            << " starting lines (at most " << maxStart << ")\n";
        out.unsetf(std::ios::floatfield);
    }
    printHistograms(report, out);
}

}  // namespace levels
