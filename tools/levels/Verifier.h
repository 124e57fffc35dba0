#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levels/LevelFile.h"
#include "tools/levels/Solver.h"

namespace levels {

// How thoroughly levels are checked.
struct VerifyOptions {
    SolverLimits limits{12, 400000};      // the minimal-move search of each level
    SolverLimits altLimits{14, 2000000};  // the search for a level's alternative figure
    bool checkFile = true;  // also check the file as a whole: level counts, difficulty curve
    int threads = 0;        // levels checked at once; 0: one per core. The report is the same.
};

// What was found about one level.
struct LevelReport {
    int mode = 1;                     // 1, 2 or 3
    int number = 1;                   // level number
    std::vector<std::string> faults;  // broken rules; any makes the level fail
    std::vector<std::string> notes;   // worth knowing, not a failure (e.g. the solver gave up)
    int hintMoves = 0;                // moves in the hint lists (both sets)
    int minimalMoves = -1;            // solver's minimum; -1 when unknown
    bool solverGaveUp = false;        // the minimal-move search ran out of budget
    std::int64_t expanded = 0;        // states the solver expanded
    std::int64_t children = 0;        // pulls it followed after pruning
    int legalPulls = 0;               // legal pulls at the start (both sets)
    int goalLines = 0;                // lines of the merged goal
    int goalPoints = 0;               // points on the goal figure
    int startLines = 0;               // starting lines (both sets)
    int altMoves = -1;                // moves to the alternative figure, when there is one

    bool valid() const { return faults.empty(); }
    friend bool operator==(const LevelReport&, const LevelReport&) = default;
    // The difficulty the curve is judged by: the minimum when known, else the hints' length.
    int difficulty() const { return minimalMoves >= 0 ? minimalMoves : hintMoves; }
};

struct VerifyReport {
    std::vector<LevelReport> levels;      // one per level, mode by mode
    std::vector<std::string> fileFaults;  // faults of the file as a whole
    int checked = 0;                      // levels checked
    int valid = 0;                        // levels without a fault
    int failing = 0;                      // levels with a fault

    bool ok() const { return failing == 0 && fileFaults.empty(); }
    friend bool operator==(const VerifyReport&, const VerifyReport&) = default;
    std::string summary() const;  // "levels: N checked, N valid, N failing"
};

// The checks every level of ours must pass. All rule answers come from the core: hints are
// played with its pull function and judged by its solution check.
class Verifier {
public:
    explicit Verifier(const GridEdges& edges, SearchKind search = SearchKind::Fast)
        : edges_(edges), solver_(edges, search) {}

    LevelReport verifyLevel(const Level& level, const VerifyOptions& options = {}) const;
    VerifyReport verify(const LevelSet& levels, const VerifyOptions& options = {}) const;

    // Per mode: the running median over ten levels of the difficulty never falls, and the
    // early levels (2 to 10) need 1 to 3 moves. Appends a fault per breach.
    static void checkCurve(int mode, const std::vector<int>& difficulty,
                           std::vector<std::string>& faults);

private:
    // verifyLevel of every level, mode by mode, spread over the option's threads.
    std::vector<LevelReport> verifyAll(const LevelSet& levels, const VerifyOptions& options) const;

    const GridEdges& edges_;  // the board's edges and pull rules
    Solver solver_;           // the minimal-move search
};

// "normal", "copy", "double".
const char* modeName(int mode);

}  // namespace levels
