/*
 * Makes the levels of each mode in number order, by working back from finished drawings. generate
 * sizes the drawings in all their symmetries, ranks them for each level number and hands them to
 * makeLevel. There finalPosition supplies a finished set of lines and backSteps the undos for a
 * random walk to a start. A candidate is kept only when its shortest solution has the wanted
 * length and the verifier agrees. One seeded generator runs through the level making, so an added
 * or dropped draw changes the choices after it.
 */
#include "tools/levels/Generator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

#include "core/Geometry.h"
#include "core/LevelData.h"
#include "core/SolutionCheck.h"
#include "tools/levels/Figures.h"
#include "tools/levels/Tutorials.h"
#include "tools/levels/Verifier.h"

namespace levels {
namespace {

// Uniform choice in [0, n) straight from the generator's bits, so a seed gives the same
// levels with every standard library.
std::size_t pick(std::mt19937_64& rng, std::size_t n) {
    return static_cast<std::size_t>(rng() % n);
}

// Fisher-Yates from the back: slot i - 1 swaps with one of the first i slots, itself included. It
// takes size - 1 draws from rng, and none for an empty or one-item list.
template <typename T>
void shuffle(std::vector<T>& v, std::mt19937_64& rng) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[pick(rng, i)]);
}

LineNumber normalized(LineNumber l) {
    return {std::min(l.num1, l.num2), std::max(l.num1, l.num2)};
}

// Turns a set of lines into a sorted key that ignores the order of the lines and the direction of
// each. A line met twice stays in the key twice, so positions with different line counts never
// compare equal.
std::vector<int> codes(const std::vector<LineNumber>& lines) {
    std::vector<int> c;
    for (const LineNumber& l : lines) {
        const LineNumber n = normalized(l);
        c.push_back(n.num1 * kPointCount + n.num2);
    }
    std::sort(c.begin(), c.end());
    return c;
}

PointMask endPoints(const std::vector<LineNumber>& lines) {
    PointMask m = 0;
    for (const LineNumber& l : lines) m |= pointBit(l.num1) | pointBit(l.num2);
    return m;
}

// A usable goal figure of one mode, with the size that decides which levels it suits.
struct PoolFigure {
    std::string name;               // curated name, with the symmetry used
    std::vector<LineNumber> lines;  // merged goal lines
    int capacity = 0;               // roughly the most moves a level on it can need
};

// The curated figure's name without the symmetry that was applied.
std::string baseName(const std::string& name) {
    return name.substr(0, name.find(" /"));
}

}  // namespace

// Level 1 and, in mode 1, level 2 get fixed values. The others follow a curve from lowest to
// highest that rises slowly at first because its exponent is above 1; the early cap and the
// breathers are applied after rounding.
std::vector<int> Generator::difficultyCurve(int mode, int count) {
    const int lowest = mode == 3 ? 2 : 1;
    const int highest = mode == 2 ? 6 : 10;
    std::vector<int> t(count);
    t[0] = mode == 1 ? 4 : 2;  // the tutorials
    for (int level = 2; level <= count; ++level) {
        // x runs from 0 at level 2 to 1 at the last level. In mode 1, x = 0.5 gives 1 + lround(9 *
        // 0.4506) = 5.
        const double x = static_cast<double>(level - 2) / (count - 2);
        int v = lowest + static_cast<int>(std::lround((highest - lowest) * std::pow(x, 1.15)));
        if (level <= 10) v = std::min(v + (level >= 5 ? 1 : 0), 3);
        // A breather about every tenth level.
        if (level >= 15 && level % 10 == 5) v = std::max(lowest, v - 3);
        t[level - 1] = v;
    }
    if (mode == 1) t[1] = 1;  // the hint tutorial's level is short
    return t;
}

// Cuts the goal's strokes into lines and deals them out, with up to six random deals in modes 2
// and 3. A failure there leaves both sets empty, but in mode 1 set1 keeps its pieces, so only the
// result tells of failure.
bool Generator::finalPosition(int mode, const EdgeSet& goal, std::mt19937_64& rng,
                              std::vector<LineNumber>& set1, std::vector<LineNumber>& set2) const {
    set1.clear();
    set2.clear();
    const PointMask onFigure = edges_.pointsOf(goal);
    PointMask cuts = edges_.junctions(goal);
    // Now and then an extra corner-less end point on a stroke, for variety.
    for (int v = 0; v < kPointCount; ++v) {
        if ((onFigure & ~cuts & pointBit(v)) != 0 && pick(rng, 8) == 0) {
            cuts |= pointBit(v);
            // The mirrored point is cut too, so that in a mirror-symmetric goal each piece still
            // has a mirrored piece with matching ends.
            if (mode == 2) cuts |= pointBit(mirrorPoint(v));
        }
    }
    const std::vector<LineNumber> pieces = edges_.pieces(goal, cuts);
    if (mode == 1) {
        set1 = pieces;
        return solver_.isClean(set1);
    }
    if (mode == 2) {
        // One line of each mirror pair; the mirror draws the other.
        for (int attempt = 0; attempt < 6; ++attempt) {
            set1.clear();
            std::set<std::pair<int, int>> taken;
            for (const LineNumber& p : pieces) {
                const LineNumber n = normalized(p);
                const LineNumber m = normalized({mirrorPoint(p.num1), mirrorPoint(p.num2)});
                // taken holds only the chosen halves, so both this piece and its mirror image are
                // looked up; finding either means the pair is already dealt with.
                if (taken.count({n.num1, n.num2}) != 0 || taken.count({m.num1, m.num2}) != 0) {
                    continue;
                }
                const LineNumber chosen = (n == m || pick(rng, 2) == 0) ? n : m;
                taken.insert({chosen.num1, chosen.num2});
                set1.push_back(chosen);
            }
            if (solver_.isClean(set1)) return true;
        }
        set1.clear();
        return false;
    }
    for (int attempt = 0; attempt < 6; ++attempt) {
        set1.clear();
        set2.clear();
        for (const LineNumber& p : pieces) (pick(rng, 2) == 0 ? set1 : set2).push_back(p);
        if (!set1.empty() && !set2.empty() && solver_.isClean(set1) && solver_.isClean(set2)) {
            return true;
        }
    }
    set1.clear();
    set2.clear();
    return false;
}

std::vector<BackStep> Generator::backSteps(int mode, const std::vector<LineNumber>& after,
                                           const EdgeSet& goal) const {
    return backSteps(mode, after, {}, goal);
}

// Looks for two straight runs of lines, from P to a and from P to b, and tries one line a-b in
// their place. These are guesses: applyPull has the last word, and only those that lead back to
// exactly `after` are returned. The result can be empty.
std::vector<BackStep> Generator::backSteps(int mode, const std::vector<LineNumber>& after,
                                           const std::vector<LineNumber>& other,
                                           const EdgeSet& goal) const {
    const PullRules& rules = edges_.rules();
    std::vector<BackStep> steps;
    std::array<std::vector<int>, kPointCount> at;  // indexes of the lines ending at each point
    for (int i = 0; i < static_cast<int>(after.size()); ++i) {
        at[after[i].num1].push_back(i);
        at[after[i].num2].push_back(i);
    }
    const auto otherEnd = [&](int line, int v) {
        return after[line].num1 == v ? after[line].num2 : after[line].num1;
    };
    const std::vector<int> afterCodes = codes(after);
    const EdgeSet otherFigure = edges_.figure(other);
    PullResult forward;
    for (int p = 0; p < kPointCount; ++p) {
        if (at[p].size() < 2) continue;
        // A ray: lines running straight out of P, through points that keep other lines.
        struct Ray {
            std::vector<int> lines;  // indexes in `after`, from P outwards
            int end = -1;            // the far end
        };
        std::vector<Ray> rays;
        // Each line at P gives a ray, plus a longer one for each line that carries it straight on.
        // Lines P-Q and Q-R in one direction give the rays P-Q and P-R.
        for (const int first : at[p]) {
            Ray ray{{first}, otherEnd(first, p)};
            while (true) {
                rays.push_back(ray);
                const int cur = ray.end;
                // A ray passes a point only when a third line ends there, as the two lines along
                // the ray account for two of the ends.
                if (at[cur].size() < 3) break;
                int next = -1;
                for (const int l : at[cur]) {
                    if ((rules.pointsInside(p, otherEnd(l, cur)) & pointBit(cur)) != 0) next = l;
                }
                if (next < 0) break;
                ray.lines.push_back(next);
                ray.end = otherEnd(next, cur);
            }
        }
        for (std::size_t i = 0; i < rays.size(); ++i) {
            for (std::size_t j = i + 1; j < rays.size(); ++j) {
                const Ray& r1 = rays[i];
                const Ray& r2 = rays[j];
                if (r1.lines[0] == r2.lines[0]) continue;
                const int a = r1.end;
                const int b = r2.end;
                // With a equal to b there is no line to pull, and with P already between them the
                // line runs through P, so there is no bend to undo.
                if (a == b || (rules.pointsInside(a, b) & pointBit(p)) != 0) continue;
                std::vector<char> removed(after.size(), 0);
                for (const int l : r1.lines) removed[l] = 1;
                for (const int l : r2.lines) removed[l] = 1;
                std::vector<LineNumber> base;
                std::vector<int> atP;
                for (std::size_t k = 0; k < after.size(); ++k) {
                    if (removed[k]) continue;
                    if (after[k].num1 == p || after[k].num2 == p) {
                        atP.push_back(static_cast<int>(base.size()));
                    }
                    base.push_back(after[k]);
                }
                std::vector<std::vector<LineNumber>> variants{base};
                // If the two lines left at P form one straight line c-d, they may have been a
                // single line that the pull split there. Both readings are tried: with c = 2 and d
                // = 8, the pair 2-P and P-8 stays in one variant and becomes 2-8 in the other.
                if (atP.size() == 2) {
                    const int c = base[atP[0]].num1 == p ? base[atP[0]].num2 : base[atP[0]].num1;
                    const int d = base[atP[1]].num1 == p ? base[atP[1]].num2 : base[atP[1]].num1;
                    if ((rules.pointsInside(c, d) & pointBit(p)) != 0) {
                        std::vector<LineNumber> joined;
                        for (int k = 0; k < static_cast<int>(base.size()); ++k) {
                            if (k == atP[0]) joined.push_back({c, d});
                            if (k != atP[0] && k != atP[1]) joined.push_back(base[k]);
                        }
                        variants.push_back(std::move(joined));
                    }
                }
                for (auto& before : variants) {
                    before.push_back({a, b});
                    if (!solver_.isClean(before)) continue;
                    // A position that already draws the goal can't be a step on the way, since the
                    // level would be finished before the pull. The other set counts too, and in
                    // mode 2 so does the mirror image.
                    EdgeSet fig = edges_.figure(before) | otherFigure;
                    if (mode == 2) fig |= edges_.mirror(edges_.figure(before));
                    if (fig == goal) continue;
                    const int index = static_cast<int>(before.size()) - 1;
                    if (!rules.applyPull({mode, before, index, p}, forward)) continue;
                    // The played pull must give back the same lines, not merely the same drawing,
                    // or the undos would not link up into a playable sequence.
                    if (codes(forward.lines) != afterCodes) continue;
                    BackStep step;
                    step.newPoint = (endPoints(before) & pointBit(p)) == 0;
                    step.pull = {a, b, p};
                    step.before = std::move(before);
                    steps.push_back(std::move(step));
                }
            }
        }
    }
    return steps;
}

// Each attempt makes one candidate: a finished position, a random walk back, then the tests. A
// failed test moves on to the next attempt, and nullopt comes back when attempts run out or
// finished positions keep failing.
std::optional<Level> Generator::makeLevel(int mode, int number,
                                          const std::vector<LineNumber>& figure, int moves,
                                          std::mt19937_64& rng, const GeneratorOptions& options,
                                          int attempts, const std::vector<LineNumber>* finish,
                                          const std::vector<LineNumber>* finish2) const {
    const EdgeSet goal = edges_.figure(figure);
    std::vector<LineNumber> goalLines = figure;
    merger_vector(goalLines);
    const std::vector<LineNumber> alt = altGoalLines(mode, number);
    const Verifier verifier(edges_);
    VerifyOptions vo;
    vo.limits = options.limits;
    int noFinal = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Longer walks leave the solver room to find the shortcut that becomes the hints.
        const int walk = moves + attempt % (moves <= 6 ? 3 : 2);
        std::array<std::vector<LineNumber>, 2> state;
        if (finish != nullptr) {
            state[0] = *finish;
            if (finish2 != nullptr) state[1] = *finish2;
        } else if (!finalPosition(mode, goal, rng, state[0], state[1])) {
            if (++noFinal > 12) return std::nullopt;
            continue;
        }
        // Double mode: which set each undone pull belongs to, both sets at least once.
        std::vector<int> plan(walk, 0);
        if (mode == 3) {
            if (walk < 2) return std::nullopt;
            for (int& s : plan) s = static_cast<int>(pick(rng, 2));
            plan[0] = 0;
            plan[1] = 1;
            shuffle(plan, rng);
        }
        // A randomised depth-first walk back: a position with no way back sends the walk one
        // step up to try another undo there.
        using Key = std::pair<std::vector<int>, std::vector<int>>;
        struct Frame {
            std::array<std::vector<LineNumber>, 2> state;  // the position after this many undos
            std::vector<BackStep> steps;                   // its ways back
            std::vector<std::uint64_t> weight;             // their chances; 0 = tried or barred
            std::uint64_t total = 0;                       // sum of the weights
        };
        std::set<Key> onPath;  // positions on the walk so far, never entered twice
        const auto expand = [&](const std::array<std::vector<LineNumber>, 2>& st, int step) {
            Frame f;
            f.state = st;
            const int s = plan[step];
            f.steps = backSteps(mode, st[s], st[1 - s], goal);
            // Each undo takes at least one line away, and the start keeps one.
            const int stepsLeft =
                static_cast<int>(std::count(plan.begin() + step + 1, plan.end(), s));
            for (const BackStep& b : f.steps) {
                const Key key{codes(s == 0 ? b.before : st[0]), codes(s == 1 ? b.before : st[1])};
                std::uint64_t w = 0;
                // With two more undos of this set to come, `before` needs at least three lines;
                // with fewer, the walk would run out of lines to join.
                if (onPath.count(key) == 0 && static_cast<int>(b.before.size()) - 1 >= stepsLeft) {
                    // Weights start at 2: a new end point makes it 8, a line off the figure
                    // doubles that to 16, and more than seven lines halve it to 8. A plain undo in
                    // a crowded position still keeps weight 1.
                    w = 2;
                    if (b.newPoint) w *= 4;
                    if (!edges_.lineEdges(b.pull.num1, b.pull.num2).subsetOf(goal)) w *= 2;
                    if (b.before.size() > 7) w = std::max<std::uint64_t>(1, w / 2);
                }
                f.weight.push_back(w);
                f.total += w;
            }
            return f;
        };
        std::vector<std::pair<int, Tip>> undone;  // (set, pull), last pull first
        std::vector<Frame> stack;
        onPath.insert({codes(state[0]), codes(state[1])});
        stack.push_back(expand(state, 0));
        int expansions = 1;
        bool stuck = true;
        // stack holds one frame more than undone has pulls, and pushes and pops must keep it so:
        // frame k is the position after k undos, and plan[k] names the set to undo next.
        while (!stack.empty()) {
            Frame& f = stack.back();
            const int depth = static_cast<int>(stack.size()) - 1;
            // Nothing is left to try here, so the position leaves the path and the pull that led
            // to it is taken back. The first frame has no such pull, and an emptied stack ends the
            // loop with stuck still true.
            if (f.total == 0) {
                onPath.erase({codes(f.state[0]), codes(f.state[1])});
                stack.pop_back();
                if (!undone.empty()) undone.pop_back();
                continue;
            }
            // r picks a slice of the total: with weights 2, 8, 0, 4 and r = 9, the first takes 2
            // and leaves 7, which falls in the second. Entries of weight 0 are passed over.
            std::uint64_t r = rng() % f.total;
            std::size_t chosen = 0;
            while (r >= f.weight[chosen]) r -= f.weight[chosen++];
            f.total -= f.weight[chosen];
            f.weight[chosen] = 0;
            const int s = plan[depth];
            std::array<std::vector<LineNumber>, 2> next = f.state;
            next[s] = f.steps[chosen].before;
            undone.push_back({s, f.steps[chosen].pull});
            if (depth + 1 == walk) {
                state = next;
                stuck = false;
                break;
            }
            if (++expansions > 8 * walk) break;
            onPath.insert({codes(next[0]), codes(next[1])});
            stack.push_back(expand(next, depth + 1));
        }
        if (stuck) continue;

        Level level;
        level.mode = mode;
        level.number = number;
        level.initLine = state[0];
        level.initLine2 = state[1];
        // backSteps puts the rejoined line last, so without a shuffle the order would show which
        // line to pull first. Tips name points and not indexes, so they stay valid.
        shuffle(level.initLine, rng);
        shuffle(level.initLine2, rng);
        level.goalLine = goalLines;
        // The last undo is the first pull to play, hence the walk from the back. Each set keeps
        // its own play order; how the two interleave isn't stored.
        for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
            (it->first == 0 ? level.tips : level.tips2).push_back(it->second);
        }
        if (mode == 3) {
            // Both sets must have to move: each starts with a line off the figure.
            const auto leaves = [&](const std::vector<LineNumber>& set) {
                return std::any_of(set.begin(), set.end(), [&](const LineNumber& l) {
                    return !edges_.lineEdges(l.num1, l.num2).subsetOf(goal);
                });
            };
            if (!leaves(level.initLine) || !leaves(level.initLine2)) continue;
        }
        // The shortest solution becomes the hints. A start whose lower bound is far below the
        // aim would mostly turn out shorter, after a long search: skip it.
        Problem problem{mode, level.initLine, level.initLine2, {figure}};
        if (!alt.empty()) problem.goals.push_back(alt);
        if (solver_.lowerBound(problem) < moves - 2) continue;
        SolverLimits limits = options.limits;
        // The walk itself is a solution of `walk` moves, so only shorter ones are sought. For
        // moves = 5 the walks are 5, 6 or 7 long, and the limits 4, 5 or 6.
        limits.maxMoves = walk - 1;
        const SolveResult solved = solver_.solve(problem, limits);
        if (solved.outcome == SolveOutcome::GaveUp) continue;
        // For moves = 5, a walk of 6 needs a solution of exactly 5 to pass, while after a walk of
        // 5 any solution found is too short and fails. If none is found, the walk is itself a
        // shortest solution and its pulls stay as tips, which is good only when walk equals moves.
        if (solved.outcome == SolveOutcome::Solved) {
            if (solved.moves != moves) continue;
            level.tips.clear();
            level.tips2.clear();
            for (const Move& m : solved.path) {
                (m.set == 1 ? level.tips : level.tips2).push_back({m.num1, m.num2, m.point});
            }
        } else if (walk != moves)
            continue;
        const LevelReport report = verifier.verifyLevel(level, vo);
        if (!report.valid() || report.minimalMoves != moves) continue;
        return level;
    }
    return std::nullopt;
}

// For each mode, measures the drawings, puts the tutorial in first, then fills the numbers from 2
// up. A number for which nothing is found is logged and left out, so an entry's place in the list
// need not be its number minus one.
LevelSet Generator::generate(const GeneratorOptions& options, std::ostream* log) const {
    std::mt19937_64 rng(options.seed);
    LevelSet out;
    for (int mode = 1; mode <= 3; ++mode) {
        const int count = LevelData::kLevelCounts[mode - 1];
        const std::vector<int> curve = difficultyCurve(mode, count);
        // The figures this mode can use, each drawing once, with their sizes.
        std::vector<PoolFigure> pool;
        std::set<std::vector<int>> seen;
        for (const Figure& f : curatedFigures()) {
            for (int sym = 0; sym < 8; ++sym) {
                std::vector<LineNumber> lines = transformLines(f.lines, sym);
                merger_vector(lines);
                // A drawing that looks the same after a turn or flip would otherwise enter the
                // pool several times; the first symmetry that gives it stays.
                if (!seen.insert(codes(lines)).second) continue;
                const EdgeSet g = edges_.figure(lines);
                if (mode == 2 && !(edges_.mirror(g) == g)) continue;
                std::vector<LineNumber> s1, s2;
                // A generator of its own with a fixed seed keeps the pool the same for all seeds
                // and leaves rng's draws to the levels.
                std::mt19937_64 probe(1);
                if (!finalPosition(mode, g, probe, s1, s2)) continue;
                // How long a walk back from the finished figure can get, by a few tries.
                int capacity = 0;
                for (int walk = 0; walk < 4; ++walk) {
                    std::array<std::vector<LineNumber>, 2> st;
                    if (!finalPosition(mode, g, probe, st[0], st[1])) continue;
                    for (int step = 0; step < 16; ++step) {
                        const int set = mode == 3 ? static_cast<int>(pick(probe, 2)) : 0;
                        auto steps = backSteps(mode, st[set], st[1 - set], g);
                        if (steps.empty()) break;
                        st[set] = steps[pick(probe, steps.size())].before;
                        capacity = std::max(capacity, step + 1);
                    }
                }
                pool.push_back({std::string(f.name) + (sym == 0 ? "" : " /" + std::to_string(sym)),
                                lines, capacity});
            }
        }
        if (log) *log << modeName(mode) << ": " << pool.size() << " figures\n";
        std::vector<Level>& levels = out[mode - 1];
        levels.push_back(tutorialLevel(mode, edges_.rules()));
        std::map<std::vector<int>, int> used{{codes(levels[0].goalLine), 1}};  // levels per goal
        std::map<std::string, int> baseUses;  // levels made from each curated figure
        // Start and goal of every level so far: no level may repeat another.
        std::set<std::pair<std::vector<int>, std::vector<int>>> madeLevels;
        const auto levelKey = [](const Level& l) {
            std::vector<int> start = codes(l.initLine);
            // -1 is no line's code, so it marks where set 1 ends: {5} and {9} give 5, -1, 9, while
            // {5, 9} and an empty set give 5, 9, -1.
            start.push_back(-1);
            const std::vector<int> start2 = codes(l.initLine2);
            start.insert(start.end(), start2.begin(), start2.end());
            return std::pair{start, codes(l.goalLine)};
        };
        const auto fresh = [&](const Level& l) { return madeLevels.count(levelKey(l)) == 0; };
        madeLevels.insert(levelKey(levels[0]));
        for (int number = 2; number <= count; ++number) {
            const int moves = curve[number - 1];
            std::optional<Level> made;
            const std::vector<LineNumber> alt = altGoalLines(mode, number);
            if (!alt.empty()) {
                // The goal is the alternative figure with one pull undone, kept left-right
                // symmetric, so playing that pull as well also finishes the level.
                const EdgeSet g = edges_.figure(alt);
                std::vector<LineNumber> s1, s2;
                std::mt19937_64 probe(1);
                finalPosition(1, g, probe, s1, s2);
                s1 = edges_.pieces(g, edges_.junctions(g));
                std::vector<BackStep> steps = backSteps(1, s1, g);
                shuffle(steps, rng);
                for (const BackStep& b : steps) {
                    std::vector<LineNumber> fig = b.before;
                    merger_vector(fig);
                    const EdgeSet bf = edges_.figure(fig);
                    if (!(edges_.figure(transformLines(fig, 4)) == bf)) continue;
                    made = makeLevel(mode, number, fig, moves, rng, options,
                                     options.attemptsPerLevel, &b.before);
                    if (made && !fresh(*made)) made.reset();
                    if (made) {
                        made->figure = "alternative-figure variant";
                        break;
                    }
                }
            } else {
                // The aimed difficulty first; if no figure gives it, one move less.
                for (int aim = moves; aim >= moves - 1 && !made; --aim) {
                    std::vector<std::size_t> order(pool.size());
                    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
                    shuffle(order, rng);
                    const auto score = [&](std::size_t i) {
                        const PoolFigure& f = pool[i];
                        // Lower is better. A capacity of aim + 3 costs nothing and each step away
                        // costs 3, so aim 6 with capacity 12 gives 9. An earlier level with the
                        // same goal adds 100 and one from the same curated figure 6, so a repeated
                        // goal weighs far more than a poor fit.
                        int s = std::abs(f.capacity - aim - 3) * 3;
                        if (const auto u = used.find(codes(f.lines)); u != used.end()) {
                            s += 100 * u->second;
                        }
                        const auto b = baseUses.find(baseName(f.name));
                        if (b != baseUses.end()) s += 6 * b->second;
                        return s;
                    };
                    // Being stable, the sort keeps the shuffled order among equal scores, so ties
                    // fall at random.
                    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
                        return score(x) < score(y);
                    });
                    int tried = 0;
                    // Aims of 8 and more get more figures and more walks on each: with 400
                    // attempts per level, up to 60 figures of 133 walks, against 30 of 50.
                    const int tries = aim >= 8 ? 60 : 30;
                    for (std::size_t k = 0; k < order.size() && tried < tries && !made; ++k) {
                        const PoolFigure& f = pool[order[k]];
                        if (f.capacity < aim + 1) continue;
                        ++tried;
                        made = makeLevel(mode, number, f.lines, aim, rng, options,
                                         options.attemptsPerLevel / (aim >= 8 ? 3 : 8));
                        if (made && !fresh(*made)) made.reset();
                        if (made) made->figure = f.name;
                    }
                }
            }
            if (!made) {
                if (log)
                    *log << modeName(mode) << " level " << number << ": no level of " << moves
                         << " moves found\n";
                continue;
            }
            // used and baseUses feed the score of later numbers, and madeLevels the test for
            // repeats, so all three change only for a level that is kept.
            ++used[codes(made->goalLine)];
            madeLevels.insert(levelKey(*made));
            ++baseUses[baseName(made->figure)];
            if (log) {
                *log << modeName(mode) << " level " << number << ": " << made->figure << ", "
                     << made->tips.size() + made->tips2.size() << " moves\n";
            }
            levels.push_back(std::move(*made));
        }
    }
    return out;
}

}  // namespace levels
