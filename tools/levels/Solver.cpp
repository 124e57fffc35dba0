#include "tools/levels/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "core/GameFunction.h"
#include "core/SolutionCheck.h"
#include "tools/levels/ReferenceSearch.h"
#include "tools/levels/SearchGoals.h"
#include "tools/levels/StateTable.h"

namespace levels {
namespace {

// What one goal's bounds say about a position.
struct GoalBound {
    bool alive = false;     // the goal can still be reached
    PointMask missing = 0;  // required points no line ends at yet
    PointMask gaining = 0;  // targets whose pull would end a line at a missing point
    int h1 = 0;             // moves to add them
    int h2 = 0;             // lines off the goal, each to be pulled
    int h3 = 0;             // 1 unless the position already draws the goal
};

// Everything the search derives from one position, worked out once when the position is made:
// its parent needs the bound to decide whether to enter it, and entering it needs the same
// figures again for the goal test and for pruning its pulls.
struct Appraisal {
    EdgeSet figure;  // what the position draws
    std::array<std::array<std::uint8_t, kPointCount>, 2>
        degree{};                            // lines ending at each point, per set
    std::array<GoalBound, kMaxGoals> goals;  // per accepted figure
    int bound = kDead;                       // moves still needed at least
};

class Search {
public:
    Search(const GridEdges& edges, const Problem& problem, const SolverLimits& limits)
        : edges_(edges), rules_(edges.rules()), problem_(problem), limits_(limits) {
        clean_ = cleanSet(rules_, problem.lines) && cleanSet(rules_, problem.lines2);
        assert(problem.goals.size() <= kMaxGoals);
        goals_ = searchGoals(edges, problem, clean_);
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalInfo& info = goals_[i];
            targets_ |= info.points;
            goalPoints_[i] = info.points;
            for (int v = 0; v < kPointCount; ++v) {
                maxArms_[v] = std::max(maxArms_[v], info.arms[v]);
                for (int p = 0; p < kPointCount; ++p) {
                    if (info.leaves[v * kPointCount + p] != 0) leavesFrom_[i][v] |= pointBit(p);
                }
            }
        }
        const std::size_t depths = static_cast<std::size_t>(std::max(limits.maxMoves, 0)) + 2;
        scratch_.resize(depths);
        childStates_.resize(depths);
        childAppraisals_.resize(depths);
        keys_.resize(depths);
    }

    SolveResult run() {
        State root;
        root.sets[0] = problem_.lines;
        root.sets[1] = problem_.lines2;
        SolveResult result;
        if (goals_.empty()) {
            result.outcome = SolveOutcome::NoSolution;
            return result;
        }
        Appraisal rootAppraisal;
        appraise(root, rootAppraisal);
        if (isGoal(root, rootAppraisal.figure)) {
            result.outcome = SolveOutcome::Solved;
            result.moves = 0;
            return result;
        }
        const int h = rootAppraisal.bound;
        if (h == kDead) {
            result.outcome = SolveOutcome::NoSolution;
            result.provenBound = limits_.maxMoves + 1;
            return result;
        }
        for (int bound = std::max(h, 1); bound <= limits_.maxMoves; ++bound) {
            result.provenBound = bound;
            path_.clear();
            if (dfs(root, rootAppraisal, 0, bound)) {
                result.outcome = SolveOutcome::Solved;
                result.moves = bound;
                result.path = path_;
                break;
            }
            if (aborted_) break;
        }
        if (result.outcome != SolveOutcome::Solved) {
            result.outcome = aborted_ ? SolveOutcome::GaveUp : SolveOutcome::NoSolution;
            if (!aborted_) result.provenBound = limits_.maxMoves + 1;
        }
        result.expanded = expanded_;
        result.children = children_;
        return result;
    }

    int rootBound() const {
        State root;
        root.sets[0] = problem_.lines;
        root.sets[1] = problem_.lines2;
        Appraisal a;
        appraise(root, a);
        return a.bound == kDead ? -1 : a.bound;
    }

private:
    bool isGoal(const State& s, const EdgeSet& figure) const {
        for (const GoalInfo& g : goals_) {
            if (figure == g.edges &&
                GameFunction::checkFinish(boardFigure(problem_.mode, s.sets[0], s.sets[1]),
                                          g.lines)) {
                return true;
            }
        }
        return false;
    }

    // The figure, the degrees and every goal's bounds of a position, in one pass over its lines.
    void appraise(const State& s, Appraisal& out) const {
        const bool copy = problem_.mode == 2;
        out.figure = EdgeSet{};
        std::array<PointMask, 2> ends{};
        PointMask mirrored = 0;
        std::array<int, kMaxGoals> off{};
        for (int k = 0; k < 2; ++k) {
            auto& degree = out.degree[k];
            degree.fill(0);
            for (const LineNumber& l : s.sets[k]) {
                ends[k] |= pointBit(l.num1) | pointBit(l.num2);
                ++degree[l.num1];
                ++degree[l.num2];
                out.figure |= edges_.lineEdges(l.num1, l.num2);
                if (copy) {
                    const int m1 = mirrorPoint(l.num1);
                    const int m2 = mirrorPoint(l.num2);
                    out.figure |= edges_.lineEdges(m1, m2);
                    if (k == 0) mirrored |= pointBit(m1) | pointBit(m2);
                }
                const int code = l.num1 * kPointCount + l.num2;
                for (std::size_t i = 0; i < goals_.size(); ++i) off[i] += goals_[i].leaves[code];
            }
        }
        const PointMask covered = ends[0] | ends[1] | mirrored;
        out.bound = kDead;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalInfo& g = goals_[i];
            GoalBound& b = out.goals[i];
            b = GoalBound{};
            if (((ends[0] | ends[1]) & ~g.points) != 0) continue;
            if (clean_ && !degreesFit(out.degree, ends, g)) continue;
            b.alive = true;
            b.missing = g.required & ~covered;
            const PointMask counted = copy ? (b.missing & kUpperHalf) : b.missing;
            b.h1 = std::popcount(counted);
            b.gaining = copy ? (counted | mirrorMask(counted)) : counted;
            b.h2 = off[i];
            b.h3 = out.figure == g.edges ? 0 : 1;
            out.bound = std::min(out.bound, std::max({b.h1, b.h2, b.h3}));
        }
    }

    // Lines end only at their end points, so only those can break a goal's arm counts.
    static bool degreesFit(const std::array<std::array<std::uint8_t, kPointCount>, 2>& degree,
                           const std::array<PointMask, 2>& ends, const GoalInfo& g) {
        for (int k = 0; k < 2; ++k) {
            for (PointMask m = ends[k]; m != 0; m &= m - 1) {
                const int v = std::countr_zero(m);
                if (degree[k][v] > g.arms[v]) return false;
            }
        }
        return true;
    }

    // The targets p for which pulling line a-b may still lead to a goal within `spare` more
    // moves. Against each goal the child has p (and in copy mode its mirror) as its only new
    // end point, so it lacks at most one required point fewer; and it has at most the pulled
    // line fewer off the goal, but a new line a-p or b-p that leaves the goal adds one (cut
    // into pieces, at least one piece still leaves it; a line cut at p leaves it no less than
    // before). So the child's bound is at least what this counts, and a target refused here
    // is one whose child the search would refuse too.
    PointMask hopefulTargets(const Appraisal& appraisal, int a, int b, int spare) const {
        PointMask hopeful = 0;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalBound& gb = appraisal.goals[i];
            if (!gb.alive) continue;
            const int slack = spare - (gb.h2 - goals_[i].leaves[a * kPointCount + b]);
            if (slack < 0) continue;
            PointMask reach = goalPoints_[i];
            if (gb.h1 > spare) reach &= gb.h1 - 1 <= spare ? gb.gaining : 0;
            const PointMask offA = leavesFrom_[i][a];
            const PointMask offB = leavesFrom_[i][b];
            if (slack == 0) reach &= ~(offA | offB);
            if (slack == 1) reach &= ~(offA & offB);
            hopeful |= reach;
        }
        return hopeful;
    }

    // The position's identity for the table: each set's lines as sorted codes (orientation
    // dropped), a separator after each set, then whether set 1 is frozen.
    static void makeKey(const State& s, std::vector<std::uint16_t>& key) {
        constexpr std::uint16_t kEndOfSet = 0xFFFF;
        key.clear();
        for (const auto& set : s.sets) {
            const std::size_t from = key.size();
            for (const LineNumber& l : set) {
                // Like the reference keys: a set is known by its first 64 lines.
                if (key.size() - from == 64) break;
                key.push_back(static_cast<std::uint16_t>(std::min(l.num1, l.num2) * kPointCount +
                                                         std::max(l.num1, l.num2)));
            }
            std::sort(key.begin() + static_cast<std::ptrdiff_t>(from), key.end());
            key.push_back(kEndOfSet);
        }
        key.push_back(s.secondOnly ? 2 : 1);
    }

    bool dfs(const State& s, const Appraisal& appraisal, int g, int bound) {
        if (isGoal(s, appraisal.figure)) return true;
        if (expanded_ >= limits_.nodeBudget) {
            aborted_ = true;
            return false;
        }
        const int budget = bound - g;
        std::vector<std::uint16_t>& key = keys_[g];
        makeKey(s, key);
        if (const int* searched = seen_.find(key); searched != nullptr && *searched >= budget) {
            return false;
        }
        ++expanded_;
        const int spare = bound - g - 1;
        PullResult& out = scratch_[g];
        const int firstSet = s.secondOnly ? 1 : 0;
        const int lastSet = problem_.mode == 3 ? 1 : 0;
        for (int si = firstSet; si <= lastSet; ++si) {
            const auto& lines = s.sets[si];
            PointMask targets = targets_;
            if (clean_) {
                for (int v = 0; v < kPointCount; ++v) {
                    if (appraisal.degree[si][v] + 2 > maxArms_[v]) targets &= ~pointBit(v);
                }
            }
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                const LineNumber l = lines[i];
                PointMask t = targets & ~pointBit(l.num1) & ~pointBit(l.num2) &
                              hopefulTargets(appraisal, l.num1, l.num2, spare);
                while (t != 0) {
                    const int p = std::countr_zero(t);
                    t &= t - 1;
                    const PullRequest request{problem_.mode, lines, i, p};
                    if (!rules_.applyPull(request, out)) continue;
                    // The child lives in this depth's buffer, so its vectors keep their storage.
                    State& child = childStates_[g];
                    child.sets[0].assign(s.sets[0].begin(), s.sets[0].end());
                    child.sets[1].assign(s.sets[1].begin(), s.sets[1].end());
                    child.sets[si].assign(out.lines.begin(), out.lines.end());
                    child.secondOnly = s.secondOnly || si == 1;
                    Appraisal& childAppraisal = childAppraisals_[g];
                    appraise(child, childAppraisal);
                    const int h = childAppraisal.bound;
                    if (h == kDead || g + 1 + h > bound) continue;
                    ++children_;
                    path_.push_back({si + 1, l.num1, l.num2, p});
                    if (dfs(child, childAppraisal, g + 1, bound)) return true;
                    path_.pop_back();
                    if (aborted_) return false;
                }
            }
        }
        int& stored = seen_.at(key);
        stored = std::max(stored, budget);
        return false;
    }

    const GridEdges& edges_;                  // the board's edges and the core's pull rules
    const PullRules& rules_;                  // the one-move function
    const Problem& problem_;                  // what is being solved
    const SolverLimits& limits_;              // how far and how long
    std::vector<GoalInfo> goals_;             // one per accepted figure
    PointMask targets_ = 0;                   // points on some accepted figure
    std::array<int, kPointCount> maxArms_{};  // most figure edges at each point, over the goals
    std::array<PointMask, kMaxGoals> goalPoints_{};  // points on each goal
    // [goal][a]: the points p for which line a-p has an edge off that goal
    std::array<std::array<PointMask, kPointCount>, kMaxGoals> leavesFrom_{};
    bool clean_ = true;                             // the start is clean: the strong bounds hold
    std::vector<PullResult> scratch_;               // one pull result per depth
    std::vector<State> childStates_;                // one child position per depth
    std::vector<Appraisal> childAppraisals_;        // what is known of that child
    std::vector<std::vector<std::uint16_t>> keys_;  // the key of the position at each depth
    std::vector<Move> path_;                        // moves from the root to the current state
    StateTable seen_;                               // state -> moves searched from it in vain
    std::int64_t expanded_ = 0;                     // states expanded so far
    std::int64_t children_ = 0;                     // pulls followed after the bounds
    bool aborted_ = false;                          // the node budget ran out
};

}  // namespace

SolveResult Solver::solve(const Problem& problem, const SolverLimits& limits) const {
    if (kind_ == SearchKind::Reference) return referenceSolve(edges_, problem, limits);
    Search search(edges_, problem, limits);
    return search.run();
}

int Solver::lowerBound(const Problem& problem) const {
    if (kind_ == SearchKind::Reference) return referenceLowerBound(edges_, problem);
    const SolverLimits limits;
    const Search search(edges_, problem, limits);
    return search.rootBound();
}

bool Solver::isClean(std::span<const LineNumber> lines) const {
    return cleanSet(edges_.rules(), lines);
}

int Solver::legalPulls(int mode, std::span<const LineNumber> lines) const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        for (int p = 0; p < kPointCount; ++p) {
            const PullRequest request{mode, lines, i, p};
            if (edges_.rules().check(request) == PullVerdict::Accepted) ++n;
        }
    }
    return n;
}

}  // namespace levels
