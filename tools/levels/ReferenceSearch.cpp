#include "tools/levels/ReferenceSearch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <string>
#include <unordered_map>

#include "core/GameFunction.h"
#include "core/SolutionCheck.h"
#include "tools/levels/SearchGoals.h"

namespace levels {
namespace {

// The search in its plainest form: every bound recomputed from the position, positions keyed
// by strings in a standard map.
class ReferenceSearch {
public:
    ReferenceSearch(const GridEdges& edges, const Problem& problem, const SolverLimits& limits)
        : edges_(edges), rules_(edges.rules()), problem_(problem), limits_(limits) {
        clean_ = cleanSet(rules_, problem.lines) && cleanSet(rules_, problem.lines2);
        assert(problem.goals.size() <= kMaxGoals);
        goals_ = searchGoals(edges, problem, clean_);
        for (const GoalInfo& info : goals_) {
            targets_ |= info.points;
            for (int v = 0; v < kPointCount; ++v) maxArms_[v] = std::max(maxArms_[v], info.arms[v]);
        }
        scratch_.resize(limits.maxMoves + 2);
        childStates_.resize(limits.maxMoves + 2);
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
        if (isGoal(root)) {
            result.outcome = SolveOutcome::Solved;
            result.moves = 0;
            return result;
        }
        const int h = heuristic(root);
        if (h == kDead) {
            result.outcome = SolveOutcome::NoSolution;
            result.provenBound = limits_.maxMoves + 1;
            return result;
        }
        for (int bound = std::max(h, 1); bound <= limits_.maxMoves; ++bound) {
            result.provenBound = bound;
            path_.clear();
            if (dfs(root, 0, bound)) {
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
        const int h = heuristic(root);
        return h == kDead ? -1 : h;
    }

private:
    EdgeSet figureOf(const State& s) const {
        EdgeSet fig;
        for (const auto& set : s.sets) {
            for (const LineNumber& l : set) {
                fig |= edges_.lineEdges(l.num1, l.num2);
                if (problem_.mode == 2) {
                    fig |= edges_.lineEdges(mirrorPoint(l.num1), mirrorPoint(l.num2));
                }
            }
        }
        return fig;
    }

    bool isGoal(const State& s) const {
        const EdgeSet fig = figureOf(s);
        for (const GoalInfo& g : goals_) {
            if (fig == g.edges && GameFunction::checkFinish(
                                      boardFigure(problem_.mode, s.sets[0], s.sets[1]), g.lines)) {
                return true;
            }
        }
        return false;
    }

    // A lower bound on the moves still needed, or kDead when no goal can be reached.
    // What one goal's bounds say about a position.
    struct GoalBound {
        bool alive = false;     // the goal can still be reached
        PointMask missing = 0;  // required points no line ends at yet
        int h1 = 0;             // moves to add them
        int h2 = 0;             // lines off the goal, each to be pulled
        int h3 = 0;             // 1 unless the position already draws the goal
    };

    void goalBounds(const State& s, std::array<GoalBound, kMaxGoals>& out) const {
        const PointMask e1 = endPoints(s.sets[0]);
        const PointMask e2 = endPoints(s.sets[1]);
        PointMask covered = e1 | e2;
        if (problem_.mode == 2) covered |= mirrorMask(e1);
        std::array<std::array<int, kPointCount>, 2> degree{};
        for (int k = 0; k < 2; ++k) {
            for (const LineNumber& l : s.sets[k]) {
                ++degree[k][l.num1];
                ++degree[k][l.num2];
            }
        }
        const EdgeSet fig = figureOf(s);
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalInfo& g = goals_[i];
            GoalBound& b = out[i];
            b = GoalBound{};
            if (((e1 | e2) & ~g.points) != 0) continue;
            if (clean_ && !degreesFit(degree, g)) continue;
            b.alive = true;
            b.missing = g.required & ~covered;
            b.h1 = std::popcount(problem_.mode == 2 ? (b.missing & kUpperHalf) : b.missing);
            for (const auto& set : s.sets) {
                for (const LineNumber& l : set) b.h2 += g.leaves[l.num1 * kPointCount + l.num2];
            }
            b.h3 = fig == g.edges ? 0 : 1;
        }
    }

    // A lower bound on the moves still needed, or kDead when no goal can be reached.
    int heuristic(const State& s) const {
        std::array<GoalBound, kMaxGoals> bounds;
        goalBounds(s, bounds);
        int best = kDead;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalBound& b = bounds[i];
            if (b.alive) best = std::min(best, std::max({b.h1, b.h2, b.h3}));
        }
        return best;
    }

    // Before trying pull (a, b) -> p: the child can have added at most p as a required point and
    // lost at most the pulled line as a line off the goal.
    int childBound(const std::array<GoalBound, kMaxGoals>& bounds, int a, int b, int p) const {
        PointMask added = pointBit(p);
        if (problem_.mode == 2) added |= pointBit(mirrorPoint(p));
        int best = kDead;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalBound& gb = bounds[i];
            if (!gb.alive) continue;
            PointMask gained = gb.missing & added;
            if (problem_.mode == 2) gained &= kUpperHalf;
            const int h1 = gb.h1 - (gained != 0 ? 1 : 0);
            const int h2 = gb.h2 - goals_[i].leaves[a * kPointCount + b];
            best = std::min(best, std::max(h1, h2));
        }
        return best;
    }

    static bool degreesFit(const std::array<std::array<int, kPointCount>, 2>& degree,
                           const GoalInfo& g) {
        for (int v = 0; v < kPointCount; ++v) {
            if (degree[0][v] > g.arms[v] || degree[1][v] > g.arms[v]) return false;
        }
        return true;
    }

    std::string key(const State& s) const {
        std::string k;
        for (const auto& set : s.sets) {
            std::array<std::uint16_t, 64> codes{};
            std::size_t n = 0;
            for (const LineNumber& l : set) {
                if (n == codes.size()) break;
                codes[n++] = static_cast<std::uint16_t>(std::min(l.num1, l.num2) * kPointCount +
                                                        std::max(l.num1, l.num2));
            }
            std::sort(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(n));
            for (std::size_t i = 0; i < n; ++i) {
                k.push_back(static_cast<char>(codes[i] >> 8));
                k.push_back(static_cast<char>(codes[i] & 0xFF));
            }
            k.push_back('|');
        }
        k.push_back(s.secondOnly ? '2' : '1');
        return k;
    }

    bool dfs(const State& s, int g, int bound) {
        if (isGoal(s)) return true;
        if (expanded_ >= limits_.nodeBudget) {
            aborted_ = true;
            return false;
        }
        const int budget = bound - g;
        std::string k = key(s);
        if (auto it = seen_.find(k); it != seen_.end() && it->second >= budget) return false;
        ++expanded_;
        std::array<GoalBound, kMaxGoals> bounds;
        goalBounds(s, bounds);
        PullResult& out = scratch_[g];
        const int firstSet = s.secondOnly ? 1 : 0;
        const int lastSet = problem_.mode == 3 ? 1 : 0;
        for (int si = firstSet; si <= lastSet; ++si) {
            const auto& lines = s.sets[si];
            std::array<int, kPointCount> degree{};
            for (const LineNumber& l : lines) {
                ++degree[l.num1];
                ++degree[l.num2];
            }
            PointMask targets = targets_;
            if (clean_) {
                for (int v = 0; v < kPointCount; ++v) {
                    if (degree[v] + 2 > maxArms_[v]) targets &= ~pointBit(v);
                }
            }
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                const LineNumber l = lines[i];
                PointMask t = targets & ~pointBit(l.num1) & ~pointBit(l.num2);
                while (t != 0) {
                    const int p = std::countr_zero(t);
                    t &= t - 1;
                    if (g + 1 + childBound(bounds, l.num1, l.num2, p) > bound) continue;
                    const PullRequest request{problem_.mode, lines, i, p};
                    if (!rules_.applyPull(request, out)) continue;
                    // The child lives in this depth's buffer, so its vectors keep their storage.
                    State& child = childStates_[g];
                    child.sets[0].assign(s.sets[0].begin(), s.sets[0].end());
                    child.sets[1].assign(s.sets[1].begin(), s.sets[1].end());
                    child.sets[si].assign(out.lines.begin(), out.lines.end());
                    child.secondOnly = s.secondOnly || si == 1;
                    const int h = heuristic(child);
                    if (h == kDead || g + 1 + h > bound) continue;
                    ++children_;
                    path_.push_back({si + 1, l.num1, l.num2, p});
                    if (dfs(child, g + 1, bound)) return true;
                    path_.pop_back();
                    if (aborted_) return false;
                }
            }
        }
        int& stored = seen_[std::move(k)];
        stored = std::max(stored, budget);
        return false;
    }

    const GridEdges& edges_;                     // the board's edges and the core's pull rules
    const PullRules& rules_;                     // the one-move function
    const Problem& problem_;                     // what is being solved
    const SolverLimits& limits_;                 // how far and how long
    std::vector<GoalInfo> goals_;                // one per accepted figure
    PointMask targets_ = 0;                      // points on some accepted figure
    std::array<int, kPointCount> maxArms_{};     // most figure edges at each point, over the goals
    bool clean_ = true;                          // the start is clean: the strong bounds hold
    std::vector<PullResult> scratch_;            // one pull result per depth
    std::vector<State> childStates_;             // one child position per depth
    std::vector<Move> path_;                     // moves from the root to the current state
    std::unordered_map<std::string, int> seen_;  // state -> moves searched from it in vain
    std::int64_t expanded_ = 0;                  // states expanded so far
    std::int64_t children_ = 0;                  // pulls followed after the bounds
    bool aborted_ = false;                       // the node budget ran out
};

}  // namespace

SolveResult referenceSolve(const GridEdges& edges, const Problem& problem,
                           const SolverLimits& limits) {
    ReferenceSearch search(edges, problem, limits);
    return search.run();
}

int referenceLowerBound(const GridEdges& edges, const Problem& problem) {
    const SolverLimits limits;
    const ReferenceSearch search(edges, problem, limits);
    return search.rootBound();
}

}  // namespace levels
