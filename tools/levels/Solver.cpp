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
// figures again for the goal test and for pruning its pulls. A child's appraisal is its
// parent's corrected for the few lines the pull took away and added.
struct Appraisal {
    std::array<PointMask, 2> ends{};  // end points of each set
    PointMask mirrored = 0;           // copy mode: the mirrors of set 1's end points
    std::array<std::array<std::uint8_t, kPointCount>, 2>
        degree{};                                       // lines ending at each point, per set
    std::array<std::array<bool, kMaxGoals>, 2> fits{};  // per set and goal: no point ends more
                                                        // lines than the goal has edges there
    std::array<int, kMaxGoals> off{};                   // per goal: lines with an edge off it
    std::array<GoalBound, kMaxGoals> goals;             // per accepted figure
    int bound = kDead;                                  // moves still needed at least
    EdgeSet figure;                                     // what the position draws, once figureKnown
    bool figureKnown = false;                           // it is only needed when a goal is near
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
        if (isGoal(root, figureOf(root, rootAppraisal))) {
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

    const EdgeSet& figureOf(const State& s, Appraisal& a) const {
        if (a.figureKnown) return a.figure;
        a.figure = EdgeSet{};
        for (const auto& set : s.sets) {
            for (const LineNumber& l : set) {
                a.figure |= edges_.lineEdges(l.num1, l.num2);
                if (problem_.mode == 2) {
                    a.figure |= edges_.lineEdges(mirrorPoint(l.num1), mirrorPoint(l.num2));
                }
            }
        }
        a.figureKnown = true;
        return a.figure;
    }

    // A position's appraisal from scratch (the root's).
    void appraise(const State& s, Appraisal& out) const {
        out.ends = {};
        out.off = {};
        for (int k = 0; k < 2; ++k) {
            out.degree[k].fill(0);
            for (const LineNumber& l : s.sets[k]) count(l, 1, out.degree[k], out.off);
            for (const LineNumber& l : s.sets[k])
                out.ends[k] |= pointBit(l.num1) | pointBit(l.num2);
            for (std::size_t i = 0; i < goals_.size(); ++i) {
                out.fits[k][i] = fits(out.degree[k], out.ends[k], goals_[i]);
            }
        }
        out.mirrored = problem_.mode == 2 ? mirrorMask(out.ends[0]) : 0;
        out.figureKnown = false;
        judge(s, out);
    }

    // The child's appraisal: the parent's, less the pulled line and the line the target cut,
    // plus the lines the pull made (`out.lines` past `keptCount`).
    void appraiseChild(const Appraisal& parent, std::span<const LineNumber> before, int pulled,
                       const PullResult& pull, int set, const State& child, Appraisal& out) const {
        out.ends = parent.ends;
        out.degree = parent.degree;
        out.fits = parent.fits;
        out.off = parent.off;
        auto& degree = out.degree[set];
        PointMask touched = 0;
        const auto take = [&](const LineNumber& l) {
            count(l, -1, degree, out.off);
            touched |= pointBit(l.num1) | pointBit(l.num2);
        };
        take(before[pulled]);
        if (pull.splitIndex >= 0) take(before[pull.splitIndex]);
        PointMask added = 0;
        for (std::size_t k = static_cast<std::size_t>(pull.keptCount); k < pull.lines.size(); ++k) {
            const LineNumber& l = pull.lines[k];
            count(l, 1, degree, out.off);
            added |= pointBit(l.num1) | pointBit(l.num2);
        }
        touched |= added;
        // A pull never takes a count away from a point: the ends of the pulled line and of a
        // cut line end the new lines. So the end points only grow, and a goal that a point's
        // count has outgrown stays outgrown; only the touched points can newly break a fit.
        out.ends[set] |= added;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            out.fits[set][i] = out.fits[set][i] && fits(degree, touched, goals_[i]);
        }
        out.mirrored = problem_.mode == 2 ? mirrorMask(out.ends[0]) : 0;
        out.figureKnown = false;
        judge(child, out);
    }

    // Adds (or with sign -1 removes) a line's ends and its count of lines off each goal.
    void count(const LineNumber& l, int sign, std::array<std::uint8_t, kPointCount>& degree,
               std::array<int, kMaxGoals>& off) const {
        degree[l.num1] = static_cast<std::uint8_t>(degree[l.num1] + sign);
        degree[l.num2] = static_cast<std::uint8_t>(degree[l.num2] + sign);
        const int code = l.num1 * kPointCount + l.num2;
        for (std::size_t i = 0; i < goals_.size(); ++i) off[i] += sign * goals_[i].leaves[code];
    }

    // Lines end only at their end points, so only those can break a goal's arm counts.
    static bool fits(const std::array<std::uint8_t, kPointCount>& degree, PointMask points,
                     const GoalInfo& g) {
        for (PointMask m = points; m != 0; m &= m - 1) {
            const int v = std::countr_zero(m);
            if (degree[v] > g.arms[v]) return false;
        }
        return true;
    }

    // Every goal's bounds from the appraisal's counts.
    void judge(const State& s, Appraisal& a) const {
        const bool copy = problem_.mode == 2;
        const PointMask ends = a.ends[0] | a.ends[1];
        const PointMask covered = ends | a.mirrored;
        a.bound = kDead;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalInfo& g = goals_[i];
            GoalBound& b = a.goals[i];
            b = GoalBound{};
            if ((ends & ~g.points) != 0) continue;
            if (clean_ && !(a.fits[0][i] && a.fits[1][i])) continue;
            b.alive = true;
            b.missing = g.required & ~covered;
            const PointMask counted = copy ? (b.missing & kUpperHalf) : b.missing;
            b.h1 = std::popcount(counted);
            b.gaining = copy ? (counted | mirrorMask(counted)) : counted;
            b.h2 = a.off[i];
            // Drawing the goal matters only once nothing else is missing.
            b.h3 = (b.h1 == 0 && b.h2 == 0 && !(figureOf(s, a) == g.edges)) ? 1 : 0;
            a.bound = std::min(a.bound, std::max({b.h1, b.h2, b.h3}));
        }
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
    // dropped), a separator after each set, then whether set 1 is frozen. The codes are
    // sorted by marking them in a bit set and reading it back in order, which needs no
    // comparisons; a set with a line twice is sorted the ordinary way.
    static void makeKey(const State& s, std::vector<std::uint16_t>& key) {
        constexpr std::uint16_t kEndOfSet = 0xFFFF;
        constexpr int kWords = (kPointCount * kPointCount + 63) / 64;
        key.clear();
        for (const auto& set : s.sets) {
            const std::size_t from = key.size();
            std::array<std::uint64_t, kWords> marked{};
            bool twice = false;
            for (const LineNumber& l : set) {
                // Like the reference keys: a set is known by its first 64 lines.
                if (key.size() - from == 64) break;
                const int code = std::min(l.num1, l.num2) * kPointCount + std::max(l.num1, l.num2);
                const std::uint64_t bit = std::uint64_t{1} << (code & 63);
                twice = twice || (marked[code >> 6] & bit) != 0;
                marked[code >> 6] |= bit;
                key.push_back(static_cast<std::uint16_t>(code));
            }
            if (twice) {
                std::sort(key.begin() + static_cast<std::ptrdiff_t>(from), key.end());
            } else {
                key.resize(from);
                for (int w = 0; w < kWords; ++w) {
                    for (std::uint64_t m = marked[w]; m != 0; m &= m - 1) {
                        key.push_back(static_cast<std::uint16_t>(w * 64 + std::countr_zero(m)));
                    }
                }
            }
            key.push_back(kEndOfSet);
        }
        key.push_back(s.secondOnly ? 2 : 1);
    }

    bool dfs(const State& s, Appraisal& appraisal, int g, int bound) {
        if (isGoal(s, figureOf(s, appraisal))) return true;
        if (expanded_ >= limits_.nodeBudget) {
            aborted_ = true;
            return false;
        }
        const int budget = bound - g;
        std::vector<std::uint16_t>& key = keys_[g];
        makeKey(s, key);
        // The position is entered in the table now, as searched -1 moves deep: below any
        // budget, so to a repetition further down it is as good as absent, and its entry is
        // at hand when the search from it has failed.
        bool fresh = false;
        const std::uint32_t entry = seen_.intern(key, -1, fresh);
        if (!fresh && seen_.value(entry) >= budget) return false;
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
                    appraiseChild(appraisal, lines, i, out, si, child, childAppraisal);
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
        int& searched = seen_.value(entry);
        searched = std::max(searched, budget);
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
