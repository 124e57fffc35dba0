#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "core/GameFunction.h"
#include "core/PullRules.h"
#include "core/SolutionCheck.h"
#include "tools/levels/Replay.h"
#include "tools/levels/Solver.h"
#include "tools/levels/Tutorials.h"

namespace levels {
namespace {

class SolverTest : public ::testing::Test {
public:
    static const PullRules& rules() {
        static const PullRules r;
        return r;
    }

protected:
    static const GridEdges& edges() {
        static const GridEdges e(rules());
        return e;
    }
    Solver solver{edges()};
};

std::vector<int> canonical(const std::vector<LineNumber>& lines) {
    std::vector<int> c;
    for (const LineNumber& l : lines) {
        c.push_back(std::min(l.num1, l.num2) * 25 + std::max(l.num1, l.num2));
    }
    std::sort(c.begin(), c.end());
    return c;
}

// The minimal number of moves by plain breadth-first search over every legal pull of the
// core, without any of the solver's pruning; -1 beyond maxDepth.
int bruteForce(const Problem& p, int maxDepth) {
    const PullRules& rules = SolverTest::rules();
    using Pos = std::pair<std::vector<LineNumber>, std::vector<LineNumber>>;
    const auto solved = [&](const Pos& s) {
        for (const auto& g : p.goals) {
            if (GameFunction::checkFinish(boardFigure(p.mode, s.first, s.second), g)) return true;
        }
        return false;
    };
    std::vector<Pos> frontier{{p.lines, p.lines2}};
    std::set<std::pair<std::vector<int>, std::vector<int>>> seen;
    for (int depth = 0; depth <= maxDepth; ++depth) {
        std::vector<Pos> next;
        for (const Pos& s : frontier) {
            if (solved(s)) return depth;
            for (int set = 0; set < (p.mode == 3 ? 2 : 1); ++set) {
                const auto& lines = set == 0 ? s.first : s.second;
                for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                    for (int t = 0; t < 25; ++t) {
                        const PullResult r = rules.applyPull({p.mode, lines, i, t});
                        if (!r.accepted()) continue;
                        Pos child = s;
                        (set == 0 ? child.first : child.second) = r.lines;
                        if (seen.insert({canonical(child.first), canonical(child.second)}).second) {
                            next.push_back(std::move(child));
                        }
                    }
                }
            }
        }
        frontier = std::move(next);
    }
    return -1;
}

// A random line between two different board points.
LineNumber randomLine(std::mt19937_64& rng) {
    const int a = static_cast<int>(rng() % 25);
    int b = static_cast<int>(rng() % 25);
    if (b == a) b = (a + 7) % 25;
    return LineNumber{a, b};
}

// The figure `moves` random legal pulls make of a start (in double mode each on a random set;
// a pull that finds no legal target in 50 tries is left out).
std::vector<LineNumber> randomWalkFigure(int mode, std::vector<LineNumber> s1,
                                         std::vector<LineNumber> s2, int moves,
                                         std::mt19937_64& rng) {
    for (int k = 0; k < moves; ++k) {
        auto& set = (mode == 3 && rng() % 2 == 1) ? s2 : s1;
        for (int tries = 0; tries < 50; ++tries) {
            const int i = static_cast<int>(rng() % set.size());
            const PullResult r =
                SolverTest::rules().applyPull({mode, set, i, static_cast<int>(rng() % 25)});
            if (r.accepted()) {
                set = r.lines;
                break;
            }
        }
    }
    return boardFigure(mode, s1, s2);
}

TEST_F(SolverTest, TutorialLevelsNeedTheirTutorialMoves) {
    const int expected[] = {4, 2, 2};
    for (int mode = 1; mode <= 3; ++mode) {
        const Level t = tutorialLevel(mode, rules());
        const SolveResult r = solver.solve({mode, t.initLine, t.initLine2, {t.goalLine}});
        ASSERT_EQ(r.outcome, SolveOutcome::Solved) << "mode " << mode;
        EXPECT_EQ(r.moves, expected[mode - 1]) << "mode " << mode;
    }
}

TEST_F(SolverTest, SmallCases) {
    struct Case {
        const char* name;
        Problem problem;
        SolveOutcome outcome;
        int moves;
    };
    const Case cases[] = {
        {"one pull", {1, {{0, 2}}, {}, {{{0, 12}, {12, 2}}}}, SolveOutcome::Solved, 1},
        {"already solved, split differently",
         {1, {{0, 1}, {1, 2}}, {}, {{{0, 2}}}},
         SolveOutcome::Solved,
         0},
        {"an end point off the goal can never go",
         {1, {{0, 1}}, {}, {{{10, 14}}}},
         SolveOutcome::NoSolution,
         -1},
        {"copy: the mirror draws the other half",
         {2, {{10, 14}}, {}, {{{10, 2}, {2, 14}, {10, 22}, {22, 14}}}},
         SolveOutcome::Solved,
         1},
        {"double: each set pulls once",
         {3, {{0, 4}}, {{20, 24}}, {{{0, 7}, {7, 4}, {20, 17}, {17, 24}}}},
         SolveOutcome::Solved,
         2},
        {"alternative goal reached first",
         {1, {{0, 2}}, {}, {{{0, 22}, {22, 2}}, {{0, 12}, {12, 2}}}},
         SolveOutcome::Solved,
         1},
    };
    for (const Case& c : cases) {
        const SolveResult r = solver.solve(c.problem, {6, 100000});
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.moves, c.moves) << c.name;
        if (r.outcome != SolveOutcome::Solved) continue;
        // The path is a real solution: it replays through the core onto the goal.
        Level level;
        level.mode = c.problem.mode;
        level.initLine = c.problem.lines;
        level.initLine2 = c.problem.lines2;
        for (const Move& m : r.path) {
            (m.set == 1 ? level.tips : level.tips2).push_back({m.num1, m.num2, m.point});
        }
        ReplayResult end;
        ASSERT_TRUE(replayTips(rules(), level, end)) << c.name << ": " << end.fault;
        bool solved = false;
        for (const auto& g : c.problem.goals) {
            solved = solved ||
                     GameFunction::checkFinish(boardFigure(level.mode, end.lines, end.lines2), g);
        }
        EXPECT_TRUE(solved) << c.name;
    }
}

// The pruning must never cut a shorter solution: on random small puzzles (a clean start and
// the figure a few random pulls make of it) the solver agrees with plain breadth-first search.
TEST_F(SolverTest, AgreesWithBreadthFirstSearchOnRandomPuzzles) {
    std::mt19937_64 rng(7);
    int compared = 0;
    int deepCases = 0;
    for (int trial = 0; trial < 400 && compared < 40; ++trial) {
        const int mode = 1 + trial % 3;
        Problem p;
        p.mode = mode;
        p.lines = {randomLine(rng)};
        if (rng() % 2 == 0) p.lines.push_back(randomLine(rng));
        if (mode == 3) p.lines2 = {randomLine(rng)};
        if (!solver.isClean(p.lines) || !solver.isClean(p.lines2)) continue;
        // Walk forwards 1 to 3 random legal pulls; the result is the goal.
        const int walk = 1 + static_cast<int>(rng() % 3);
        p.goals = {randomWalkFigure(mode, p.lines, p.lines2, walk, rng)};
        // Three moves deep only from a single line: plain search grows fast.
        const bool deep = walk == 3 && p.lines.size() + p.lines2.size() == 1 && deepCases < 4;
        deepCases += deep ? 1 : 0;
        const int depth = deep ? 3 : std::min(walk, 2);
        const int expected = bruteForce(p, depth);
        const SolveResult r = solver.solve(p, {depth, 1000000});
        if (expected < 0) {
            EXPECT_NE(r.outcome, SolveOutcome::Solved) << "trial " << trial;
        } else {
            ASSERT_EQ(r.outcome, SolveOutcome::Solved) << "trial " << trial;
            EXPECT_EQ(r.moves, expected) << "trial " << trial << " mode " << mode;
        }
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

// The solver's bookkeeping (bounds carried from parent to child, pulls refused before they
// are made, positions in a flat table) must change nothing but the time: on random puzzles of
// every mode, clean starts or not, with alternative goals and with budgets that run out, it
// expands the same states and finds the same path as the plain reference search. Counting
// states catches a pruning slip that still finds a shortest solution.
TEST_F(SolverTest, ExpandsTheSameStatesAsTheReferenceSearch) {
    const Solver reference(edges(), SearchKind::Reference);
    std::mt19937_64 rng(11);
    int solved = 0, gaveUp = 0, unsolvable = 0, unclean = 0;
    for (int trial = 0; trial < 240; ++trial) {
        Problem p;
        p.mode = 1 + trial % 3;
        const int lines = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < lines; ++k) p.lines.push_back(randomLine(rng));
        if (p.mode == 3) p.lines2 = {randomLine(rng), randomLine(rng)};
        const int moves = 1 + static_cast<int>(rng() % 6);
        p.goals = {randomWalkFigure(p.mode, p.lines, p.lines2, moves, rng)};
        for (int more = static_cast<int>(rng() % 4); more > 1; --more) {
            p.goals.push_back(randomWalkFigure(p.mode, p.lines, p.lines2, moves, rng));
        }
        if (rng() % 8 == 0) p.goals.push_back({randomLine(rng), randomLine(rng)});
        // Fewer moves allowed than the walk took: often none is short enough.
        const int maxMoves = 2 + static_cast<int>(rng() % 5);
        const SolverLimits limits{maxMoves,
                                  rng() % 4 == 0 ? std::int64_t{50} : std::int64_t{20000}};
        const SolveResult want = reference.solve(p, limits);
        const SolveResult got = solver.solve(p, limits);
        const std::string where = "trial " + std::to_string(trial);
        ASSERT_EQ(got.outcome, want.outcome) << where;
        EXPECT_EQ(got.moves, want.moves) << where;
        EXPECT_EQ(got.provenBound, want.provenBound) << where;
        EXPECT_EQ(got.expanded, want.expanded) << where;
        EXPECT_EQ(got.children, want.children) << where;
        EXPECT_TRUE(got.path == want.path) << where;
        EXPECT_EQ(solver.lowerBound(p), reference.lowerBound(p)) << where;
        solved += want.outcome == SolveOutcome::Solved ? 1 : 0;
        gaveUp += want.outcome == SolveOutcome::GaveUp ? 1 : 0;
        unsolvable += want.outcome == SolveOutcome::NoSolution ? 1 : 0;
        unclean += !solver.isClean(p.lines) || !solver.isClean(p.lines2) ? 1 : 0;
    }
    // The trials reach every outcome and both kinds of start.
    EXPECT_GT(solved, 0);
    EXPECT_GT(gaveUp, 0);
    EXPECT_GT(unsolvable, 0);
    EXPECT_GT(unclean, 0);
}

TEST_F(SolverTest, GivesUpWhenTheBudgetRunsOut) {
    const Level t = tutorialLevel(1, rules());
    const SolveResult r = solver.solve({1, t.initLine, {}, {t.goalLine}}, {12, 1});
    EXPECT_EQ(r.outcome, SolveOutcome::GaveUp);
    EXPECT_EQ(r.moves, -1);
}

TEST_F(SolverTest, CleanSets) {
    EXPECT_TRUE(solver.isClean(std::vector<LineNumber>{{0, 2}, {2, 12}}));
    EXPECT_FALSE(solver.isClean(std::vector<LineNumber>{{0, 24}, {4, 20}}));  // cross at 12
    EXPECT_FALSE(solver.isClean(std::vector<LineNumber>{{0, 2}, {1, 3}}));    // overlap
    EXPECT_FALSE(solver.isClean(std::vector<LineNumber>{{0, 2}, {1, 11}}));   // 1 inside 0-2
}

}  // namespace
}  // namespace levels
