#include <gtest/gtest.h>

#include <random>

#include "core/GameFunction.h"
#include "core/PullRules.h"
#include "tools/levels/GridEdges.h"

namespace levels {
namespace {

const GridEdges& edges() {
    static const PullRules rules;
    static const GridEdges e(rules);
    return e;
}

TEST(GridEdgesTest, ElementaryEdgesOfLines) {
    EXPECT_EQ(edges().lineEdges(0, 4).count(), 4);   // through 1, 2, 3
    EXPECT_EQ(edges().lineEdges(0, 24).count(), 4);  // through 6, 12, 18
    EXPECT_EQ(edges().lineEdges(0, 7).count(), 1);   // no point in between
    EXPECT_EQ(edges().lineEdges(0, 14).count(), 2);  // through 7
    EXPECT_EQ(edges().lineEdges(4, 0), edges().lineEdges(0, 4));
}

// The edge set must say "same figure" exactly when the solution check does, since the solver
// uses it to spot solved positions before asking the check.
TEST(GridEdgesTest, SameEdgesExactlyWhenTheSolutionCheckAgrees) {
    std::mt19937_64 rng(3);
    int same = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<LineNumber> x;
        const int n = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < n; ++i) {
            const int a = static_cast<int>(rng() % 25);
            const int b = static_cast<int>(rng() % 25);
            if (a != b) x.push_back({a, b});
        }
        if (x.empty()) continue;
        // Half the time the other list is the same drawing cut at random points.
        std::vector<LineNumber> y;
        if (trial % 2 == 0) {
            const EdgeSet fx = edges().figure(x);
            y = edges().pieces(fx, edges().junctions(fx) | static_cast<PointMask>(rng()));
            std::reverse(y.begin(), y.end());
        } else {
            y = {{static_cast<int>(rng() % 25), static_cast<int>(rng() % 25)}};
            if (y[0].num1 == y[0].num2) continue;
        }
        const bool byEdges = edges().figure(x) == edges().figure(y);
        EXPECT_EQ(byEdges, GameFunction::checkFinish(x, y)) << "trial " << trial;
        same += byEdges ? 1 : 0;
    }
    EXPECT_GT(same, 200);
}

TEST(GridEdgesTest, JunctionsAndStrokeEnds) {
    // A plus: four stroke ends and a crossing in the middle.
    const EdgeSet plus = edges().figure(std::vector<LineNumber>{{2, 22}, {10, 14}});
    const PointMask ends = pointBit(2) | pointBit(22) | pointBit(10) | pointBit(14);
    EXPECT_EQ(edges().strokeEnds(plus), ends);
    EXPECT_EQ(edges().junctions(plus), ends | pointBit(12));
    EXPECT_EQ(edges().arms(plus, 12), 4);
    EXPECT_EQ(edges().pieces(plus, edges().junctions(plus)).size(), 4u);
    EXPECT_EQ(edges().mirror(plus), plus);
}

}  // namespace
}  // namespace levels
