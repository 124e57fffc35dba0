/*
 * Checks the level generator against other parts of the program: the pulls it undoes are replayed
 * through the core's rules, and the levels it makes are judged by the verifier. One table of grid
 * edges, built from the pull rules, serves the generator, the verifier and the figure comparisons.
 * Where random numbers are needed the engine has a fixed seed, so a failing run can be repeated.
 * The last two tests check the difficulty curves and the curated figures directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/Geometry.h"
#include "core/LevelData.h"
#include "core/PullRules.h"
#include "tools/levels/Figures.h"
#include "tools/levels/Generator.h"
#include "tools/levels/Verifier.h"

namespace levels {
namespace {

class GeneratorTest : public ::testing::Test {
protected:
    static const PullRules& rules() {
        static const PullRules r;
        return r;
    }
    static const GridEdges& edges() {
        static const GridEdges e(rules());
        return e;
    }
    // Makes positions comparable whatever the order of their lines or of a line's ends. Board
    // points run from 0 to 24, so lower * 25 + higher is a unique key: 7-2 and 2-7 both give 2 *
    // 25 + 7 = 57. Duplicates are kept, so a doubled line still counts as a difference.
    static std::vector<int> canonical(const std::vector<LineNumber>& lines) {
        std::vector<int> c;
        for (const LineNumber& l : lines) {
            c.push_back(std::min(l.num1, l.num2) * 25 + std::max(l.num1, l.num2));
        }
        std::sort(c.begin(), c.end());
        return c;
    }
    static std::vector<LineNumber> figure(std::string_view name) {
        for (const Figure& f : curatedFigures()) {
            if (f.name == name) return f.lines;
        }
        // An unknown name fails the test without stopping it; the caller goes on with an empty
        // figure.
        ADD_FAILURE() << "no figure " << name;
        return {};
    }
    Generator generator{edges()};
};

// Every undone pull, played forwards by the core, gives back the position it was undone from.
TEST_F(GeneratorTest, BackStepsReplayForwards) {
    std::mt19937_64 rng(5);
    int checked = 0;
    for (const char* name : {"house", "letter A", "star hexagon", "octagon cross"}) {
        const EdgeSet goal = edges().figure(figure(name));
        std::vector<LineNumber> s1, s2;
        ASSERT_TRUE(generator.finalPosition(1, goal, rng, s1, s2)) << name;
        EXPECT_EQ(edges().figure(s1), goal) << name;
        // Each round goes one pull further back from the goal: s1 becomes a randomly chosen
        // predecessor while the goal stays fixed.
        for (int depth = 0; depth < 3; ++depth) {
            const std::vector<BackStep> steps = generator.backSteps(1, s1, goal);
            ASSERT_FALSE(steps.empty()) << name;
            for (const BackStep& b : steps) {
                // applyPull takes a line's index, so the pulled line is looked up by its end
                // points in the earlier position.
                const int index = findLine(b.before, b.pull.num1, b.pull.num2);
                ASSERT_GE(index, 0);
                const PullResult r = rules().applyPull({1, b.before, index, b.pull.point});
                ASSERT_TRUE(r.accepted()) << name;
                EXPECT_EQ(canonical(r.lines), canonical(s1)) << name;
                // An earlier position that already showed the goal would be solved before the pull
                // was made.
                EXPECT_NE(edges().figure(b.before), goal) << name;
                ++checked;
            }
            s1 = steps[rng() % steps.size()].before;
        }
    }
    // The non-empty checks alone assure only 4 figures * 3 rounds = 12 steps, so this also demands
    // some branching.
    EXPECT_GT(checked, 20);
}

TEST_F(GeneratorTest, MakesALevelOfTheAskedDifficultyInEachMode) {
    struct Case {
        int mode;
        const char* figure;
        int moves;
    };
    const Case cases[] = {{1, "house", 2}, {2, "diamond cross", 2}, {3, "window", 3}};
    const Verifier verifier(edges());
    for (const Case& c : cases) {
        std::mt19937_64 rng(11);
        const std::optional<Level> level =
            generator.makeLevel(c.mode, 5, figure(c.figure), c.moves, rng, {}, 200);
        ASSERT_TRUE(level.has_value()) << c.figure;
        const LevelReport r = verifier.verifyLevel(*level);
        EXPECT_TRUE(r.valid()) << c.figure << ": " << (r.faults.empty() ? "" : r.faults[0]);
        EXPECT_EQ(r.minimalMoves, c.moves) << c.figure;
        EXPECT_EQ(r.hintMoves, c.moves) << c.figure;  // the hints are a shortest solution
    }
}

TEST_F(GeneratorTest, SameSeedSameLevel) {
    // The engine is created inside the lambda so that both calls start from the same state; a
    // shared one would go on where the first call stopped.
    const auto make = [&] {
        std::mt19937_64 rng(42);
        return generator.makeLevel(1, 9, figure("heart"), 3, rng, {}, 200);
    };
    const std::optional<Level> a = make();
    const std::optional<Level> b = make();
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->initLine, b->initLine);
    EXPECT_EQ(a->tips, b->tips);
}

TEST_F(GeneratorTest, DifficultyCurvesKeepTheirOwnRules) {
    for (int mode = 1; mode <= 3; ++mode) {
        const std::vector<int> curve =
            Generator::difficultyCurve(mode, LevelData::kLevelCounts[mode - 1]);
        std::vector<std::string> faults;
        Verifier::checkCurve(mode, curve, faults);
        EXPECT_TRUE(faults.empty()) << modeName(mode) << ": " << (faults.empty() ? "" : faults[0]);
        EXPECT_GE(*std::max_element(curve.begin(), curve.end()), mode == 2 ? 6 : 9);
    }
    EXPECT_EQ(Generator::difficultyCurve(1, 82)[1], 1);  // the hint tutorial's level
}

TEST_F(GeneratorTest, CuratedFiguresAreWellFormed) {
    for (const Figure& f : curatedFigures()) {
        ASSERT_FALSE(f.lines.empty()) << f.name;
        for (const LineNumber& l : f.lines) {
            EXPECT_TRUE(isBoardPoint(l.num1) && isBoardPoint(l.num2) && l.num1 != l.num2) << f.name;
        }
        // Every symmetry of the board is a bijection on points.
        for (int sym = 0; sym < 8; ++sym) {
            std::vector<int> image;
            for (int n = 0; n < 25; ++n) image.push_back(transformPoint(n, sym));
            // std::unique drops only neighbouring repeats, hence the sort. If two points landed on
            // the same one, it would return an iterator before end().
            std::sort(image.begin(), image.end());
            EXPECT_EQ(std::unique(image.begin(), image.end()), image.end());
        }
    }
}

}  // namespace
}  // namespace levels
