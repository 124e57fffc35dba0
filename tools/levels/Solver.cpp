#include "tools/levels/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/GameFunction.h"
#include "core/SolutionCheck.h"

namespace levels {
namespace {

constexpr int kDead = std::numeric_limits<int>::max();
// Rows 0 to 2: one point of every mirror pair (the middle row pairs with itself).
constexpr PointMask kUpperHalf = (PointMask{1} << 15) - 1;

PointMask mirrorMask(PointMask m) {
    PointMask out = 0;
    for (int v = 0; v < kPointCount; ++v) {
        if ((m & pointBit(v)) != 0) out |= pointBit(mirrorPoint(v));
    }
    return out;
}

PointMask endPoints(std::span<const LineNumber> lines) {
    PointMask m = 0;
    for (const LineNumber& l : lines) m |= pointBit(l.num1) | pointBit(l.num2);
    return m;
}

// What the search needs to know about one accepted figure.
struct GoalInfo {
    std::vector<LineNumber> lines;        // the figure as given, for the final confirmation
    EdgeSet edges;                        // its edges
    PointMask points = 0;                 // points on it
    PointMask required = 0;               // points that must end a line of some set
    std::array<int, kPointCount> arms{};  // edges of the figure at each point
    std::vector<char> leaves;             // [a * 25 + b]: line a-b has an edge off the figure
};

// One position: the line sets, and in double mode whether set 1 is frozen.
struct State {
    std::array<std::vector<LineNumber>, 2> sets;  // set 1, set 2 (empty outside double mode)
    bool secondOnly = false;  // double mode: a set-2 move was made, set 1 moves no more
};

// Lines of one set as bits: one per unordered pair of points (a line from a point to itself
// included), 325 in all.
constexpr int kPairCount = kPointCount * (kPointCount + 1) / 2;
constexpr int kWordsPerSet = (kPairCount + 63) / 64;

constexpr int pairIndex(int a, int b) {
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    return lo * kPointCount - lo * (lo - 1) / 2 + (hi - lo);
}
static_assert(pairIndex(kPointCount - 1, kPointCount - 1) == kPairCount - 1);

// A position as the search's memory tells positions apart: both sets' lines, then the frozen
// flag.
struct StateKey {
    std::array<std::uint64_t, 2 * kWordsPerSet + 1> words{};
    friend bool operator==(const StateKey&, const StateKey&) = default;
};

struct StateKeyHash {
    std::size_t operator()(const StateKey& key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const std::uint64_t word : key.words) {
            h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xFF51AFD7ED558CCDull;
        }
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

class Search {
public:
    Search(const GridEdges& edges, const Problem& problem, const SolverLimits& limits)
        : edges_(edges), rules_(edges.rules()), problem_(problem), limits_(limits) {
        clean_ = cleanSet(problem.lines) && cleanSet(problem.lines2);
        assert(problem.goals.size() <= kMaxGoals);
        for (const auto& g : problem.goals) {
            GoalInfo info;
            info.lines = g;
            info.edges = edges.figure(g);
            info.points = edges.pointsOf(info.edges);
            // Lines of one set never cross, so in normal mode every junction must end a line;
            // a copy line may cross its own mirror and two double-mode sets may cross freely,
            // which leaves only the stroke ends.
            info.required = (problem.mode == 1 && clean_) ? edges.junctions(info.edges)
                                                          : edges.strokeEnds(info.edges);
            for (int v = 0; v < kPointCount; ++v) info.arms[v] = edges.arms(info.edges, v);
            info.leaves.resize(kPointCount * kPointCount);
            for (int a = 0; a < kPointCount; ++a) {
                for (int b = 0; b < kPointCount; ++b) {
                    info.leaves[a * kPointCount + b] =
                        a != b && !edges.lineEdges(a, b).subsetOf(info.edges);
                }
            }
            targets_ |= info.points;
            for (int v = 0; v < kPointCount; ++v) maxArms_[v] = std::max(maxArms_[v], info.arms[v]);
            goals_.push_back(std::move(info));
        }
        scratch_.resize(limits.maxMoves + 2);
        childStates_.resize(limits.maxMoves + 2);
        positions_.resize(limits.maxMoves + 2);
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
        evaluate(root, positions_[0]);
        const int h = positions_[0].h;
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

    bool cleanSet(std::span<const LineNumber> lines) const {
        const PointMask ends = endPoints(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LineNumber p = lines[i];
            if (p.num1 == p.num2 || (rules_.pointsInside(p.num1, p.num2) & ends) != 0) return false;
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const LineNumber q = lines[j];
                if (rules_.crosses(p.num1, p.num2, q.num1, q.num2) ||
                    rules_.overlaps(p.num1, p.num2, q.num1, q.num2)) {
                    return false;
                }
            }
        }
        return true;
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

    bool isGoal(const State& s) const { return isGoal(s, figureOf(s)); }
    bool isGoal(const State& s, const EdgeSet& fig) const {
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
    static constexpr int kMaxGoals = 4;
    // What the bounds need of one line set. A pull changes one set only, so a child takes
    // the other set's summary from its parent.
    struct SetSummary {
        EdgeSet edges;                        // its edges (and in copy mode its mirrors')
        PointMask ends = 0;                   // points its lines end at
        std::array<int, kMaxGoals> leaves{};  // per figure: its lines with an edge off it
        std::array<bool, kMaxGoals> fits{};   // per figure: no point ends more of its lines
                                              // than the figure has edges there
    };
    // What the search knows of a position once it has looked at it: worked out once, when
    // the position is made, and read again when it is expanded.
    struct Position {
        std::array<SetSummary, 2> sets;           // set 1, set 2
        std::array<GoalBound, kMaxGoals> bounds;  // per accepted figure
        EdgeSet figure;                           // the edges the position draws
        int h = kDead;                            // the lower bound over every figure
    };

    void summarize(std::span<const LineNumber> lines, SetSummary& out) const {
        out.edges = EdgeSet{};
        out.ends = endPoints(lines);
        std::array<int, kPointCount> degree{};
        for (const LineNumber& l : lines) {
            out.edges |= edges_.lineEdges(l.num1, l.num2);
            if (problem_.mode == 2) {
                out.edges |= edges_.lineEdges(mirrorPoint(l.num1), mirrorPoint(l.num2));
            }
            ++degree[l.num1];
            ++degree[l.num2];
        }
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalInfo& g = goals_[i];
            int leaves = 0;
            for (const LineNumber& l : lines) leaves += g.leaves[l.num1 * kPointCount + l.num2];
            out.leaves[i] = leaves;
            bool fits = true;
            for (int v = 0; v < kPointCount && fits; ++v) fits = degree[v] <= g.arms[v];
            out.fits[i] = fits;
        }
    }

    void evaluate(const State& s, Position& out) const {
        summarize(s.sets[0], out.sets[0]);
        summarize(s.sets[1], out.sets[1]);
        combine(out);
    }

    // A child whose set `changed` differs from its parent's.
    void evaluateChild(const Position& parent, const State& child, int changed,
                       Position& out) const {
        out.sets[1 - changed] = parent.sets[1 - changed];
        summarize(child.sets[changed], out.sets[changed]);
        combine(out);
    }

    // The figure and every goal's bounds from the two sets' summaries.
    void combine(Position& p) const {
        const SetSummary& first = p.sets[0];
        const SetSummary& second = p.sets[1];
        p.figure = first.edges | second.edges;
        const PointMask ends = first.ends | second.ends;
        PointMask covered = ends;
        if (problem_.mode == 2) covered |= mirrorMask(first.ends);
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalInfo& g = goals_[i];
            GoalBound& b = p.bounds[i];
            b = GoalBound{};
            if ((ends & ~g.points) != 0) continue;
            if (clean_ && !(first.fits[i] && second.fits[i])) continue;
            b.alive = true;
            b.missing = g.required & ~covered;
            b.h1 = std::popcount(problem_.mode == 2 ? (b.missing & kUpperHalf) : b.missing);
            b.h2 = first.leaves[i] + second.leaves[i];
            b.h3 = p.figure == g.edges ? 0 : 1;
        }
        p.h = bestBound(p.bounds);
    }

    int bestBound(const std::array<GoalBound, kMaxGoals>& bounds) const {
        int best = kDead;
        for (std::size_t i = 0; i < goals_.size(); ++i) {
            const GoalBound& b = bounds[i];
            if (b.alive) best = std::min(best, std::max({b.h1, b.h2, b.h3}));
        }
        return best;
    }

    // A lower bound on the moves still needed, or kDead when no goal can be reached.
    int heuristic(const State& s) const {
        Position position;
        evaluate(s, position);
        return position.h;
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

    // A position's set of lines as bits, one per unordered pair of points, and whether it is
    // frozen to set 2: the lines' order does not matter to what can follow. False (the
    // key unusable) when a set holds the same line twice, which bits cannot count.
    bool bitKey(const State& s, StateKey& key) const {
        key.words.fill(0);
        for (int k = 0; k < 2; ++k) {
            for (const LineNumber& l : s.sets[k]) {
                const int bit = k * kWordsPerSet * 64 + pairIndex(l.num1, l.num2);
                std::uint64_t& word = key.words[bit >> 6];
                const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
                if ((word & mask) != 0) return false;
                word |= mask;
            }
        }
        key.words.back() = s.secondOnly ? 1 : 0;
        return true;
    }

    // The state key of starts with a repeated line (not clean, and rare): the sorted lines.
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

    // Searches on from s, whose Position is positions_[g].
    bool dfs(const State& s, int g, int bound) {
        const Position& here = positions_[g];
        if (isGoal(s, here.figure)) return true;
        if (expanded_ >= limits_.nodeBudget) {
            aborted_ = true;
            return false;
        }
        const int budget = bound - g;
        StateKey bits;
        std::string k;
        const bool byBits = bitKey(s, bits);
        if (byBits) {
            if (auto it = seenBits_.find(bits); it != seenBits_.end() && it->second >= budget)
                return false;
        } else {
            k = key(s);
            if (auto it = seen_.find(k); it != seen_.end() && it->second >= budget) return false;
        }
        ++expanded_;
        const std::array<GoalBound, kMaxGoals>& bounds = here.bounds;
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
                    Position& next = positions_[g + 1];
                    evaluateChild(here, child, si, next);
                    const int h = next.h;
                    if (h == kDead || g + 1 + h > bound) continue;
                    ++children_;
                    path_.push_back({si + 1, l.num1, l.num2, p});
                    if (dfs(child, g + 1, bound)) return true;
                    path_.pop_back();
                    if (aborted_) return false;
                }
            }
        }
        int& stored = byBits ? seenBits_[bits] : seen_[std::move(k)];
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
    bool clean_ = true;                       // the start is clean: the strong bounds hold
    std::vector<PullResult> scratch_;         // one pull result per depth
    std::vector<State> childStates_;          // one child position per depth
    std::vector<Move> path_;                  // moves from the root to the current state
    std::vector<Position> positions_;         // one evaluated position per depth
    std::unordered_map<StateKey, int, StateKeyHash> seenBits_;  // state -> moves searched in vain
    std::unordered_map<std::string, int> seen_;  // the same for states with a repeated line
    std::int64_t expanded_ = 0;                  // states expanded so far
    std::int64_t children_ = 0;                  // pulls followed after the bounds
    bool aborted_ = false;                       // the node budget ran out
};

}  // namespace

SolveResult Solver::solve(const Problem& problem, const SolverLimits& limits) const {
    Search search(edges_, problem, limits);
    return search.run();
}

int Solver::lowerBound(const Problem& problem) const {
    const SolverLimits limits;
    const Search search(edges_, problem, limits);
    return search.rootBound();
}

bool Solver::isClean(std::span<const LineNumber> lines) const {
    Problem none;
    SolverLimits limits;
    const Search search(edges_, none, limits);
    return search.cleanSet(lines);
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
