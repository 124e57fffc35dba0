#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <random>
#include <vector>

#include "tools/levels/GridEdges.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/Solver.h"

namespace levels {

struct GeneratorOptions {
    std::uint64_t seed = 1;           // everything random follows from it
    SolverLimits limits{12, 150000};  // search used to judge each candidate level
    int attemptsPerLevel = 400;       // candidate walks before a level gives up
};

// One step back from a position: the position before a pull, and the pull that leads from it
// to the position we started from.
struct BackStep {
    std::vector<LineNumber> before;  // the set before the pull
    Tip pull;                        // (a, b) -> P, a legal pull on `before`
    bool newPoint = false;           // P was no end point before the pull
};

// Builds levels backwards from goal figures: from a finished position, undo pulls (join two
// lines that meet at a point back into one), each undo confirmed by playing the pull forwards
// with the core's function; then the solver measures the result, and its shortest solution
// becomes the hints.
class Generator {
public:
    explicit Generator(const GridEdges& edges) : edges_(edges), solver_(edges) {}

    // The whole level file: the three tutorials, the alternative-figure levels and the rest,
    // following the difficulty curve. Progress goes to `log` when given.
    LevelSet generate(const GeneratorOptions& options, std::ostream* log = nullptr) const;

    // The moves each level of a mode is built to need (index 0 = level 1).
    static std::vector<int> difficultyCurve(int mode, int count);

    // A finished position of the figure for a mode: the lines of set 1 and set 2 (double mode)
    // that draw it exactly, each set clean. Empty when the figure cannot be drawn so.
    bool finalPosition(int mode, const EdgeSet& goal, std::mt19937_64& rng,
                       std::vector<LineNumber>& set1, std::vector<LineNumber>& set2) const;

    // Every way to undo one pull of a set, confirmed forwards. Positions before the pull that
    // are not clean or already draw the goal are left out.
    std::vector<BackStep> backSteps(int mode, const std::vector<LineNumber>& after,
                                    const EdgeSet& goal) const;
    // The same in double mode, where the other set's lines count towards the figure.
    std::vector<BackStep> backSteps(int mode, const std::vector<LineNumber>& after,
                                    const std::vector<LineNumber>& other,
                                    const EdgeSet& goal) const;

    // A level of `moves` minimal moves whose goal is `figure`, or nothing after `attempts`
    // walks. With `finish` the walk starts from that finished position instead of one built
    // from the figure (set 2 in `finish2`).
    std::optional<Level> makeLevel(int mode, int number, const std::vector<LineNumber>& figure,
                                   int moves, std::mt19937_64& rng, const GeneratorOptions& options,
                                   int attempts, const std::vector<LineNumber>* finish = nullptr,
                                   const std::vector<LineNumber>* finish2 = nullptr) const;

private:
    const GridEdges& edges_;  // the board's edges and pull rules
    Solver solver_;           // judges every candidate level
};

}  // namespace levels
