/*
 * Checks when a board counts as solved. boardFigure gathers the lines that count in a mode, and
 * SolutionCheck compares them with the goal after merging, so neither the order and direction of
 * lines nor the way a straight stretch is split matters. A final test compares the answers with
 * GameFunction::checkFinish on random figures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CorePrinters.h"
#include "core/GameFunction.h"
#include "core/SolutionCheck.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<LineNumber>;

// The second list counts only in mode 3, where it follows the first; modes 1 and 2 ignore it. A
// mirror flips the row and keeps the column, so (7, 2) gives (17, 22).
TEST(BoardFigure, EachModeComparesItsOwnLines) {
    const Lines lines{{0, 1}, {10, 14}, {7, 2}};
    const Lines other{{20, 24}};
    EXPECT_EQ(boardFigure(1, lines, other), lines);
    // Copy: each line then its mirror; the middle-row line has none of its own.
    EXPECT_THAT(boardFigure(2, lines, other),
                ElementsAre(LineNumber{0, 1}, LineNumber{20, 21}, LineNumber{10, 14},
                            LineNumber{7, 2}, LineNumber{17, 22}));
    EXPECT_THAT(boardFigure(3, lines, other), ElementsAre(LineNumber{0, 1}, LineNumber{10, 14},
                                                          LineNumber{7, 2}, LineNumber{20, 24}));
    // A line with only one end on the middle row still gets its mirror.
    EXPECT_THAT(boardFigure(2, Lines{{12, 7}}, {}),
                ElementsAre(LineNumber{12, 7}, LineNumber{12, 17}));
}

TEST(SolutionCheck, ComparesMergedFigures) {
    const SolutionCheck normal(1, 3, {{0, 4}, {4, 24}});
    // 0-2 and 2-4 merge into 0-4, and 24-4 equals 4-24. The two goal lines share point 4 but turn
    // a corner there, so they stay separate.
    EXPECT_TRUE(normal.isSolved(Lines{{24, 4}, {0, 2}, {2, 4}}, {}));
    EXPECT_FALSE(normal.isSolved(Lines{{24, 4}, {0, 2}}, {}));
    EXPECT_THAT(normal.mergedGoal(), ElementsAre(LineNumber{0, 4}, LineNumber{4, 24}));

    // Copy: the mirrors complete the goal.
    const SolutionCheck copy(2, 1, {{16, 21}, {18, 21}, {6, 1}, {8, 1}});
    // The mirrors of 21-16 and 18-21 are 1-6 and 8-1, the other half of the goal.
    EXPECT_TRUE(copy.isSolved(Lines{{21, 16}, {18, 21}}, {}));
    // Double: both sets together.
    const SolutionCheck twoSets(3, 1, {{6, 12}, {8, 12}, {16, 12}, {18, 12}});
    // The sets are given in the opposite order to the goal, which makes no difference.
    EXPECT_TRUE(twoSets.isSolved(Lines{{16, 12}, {18, 12}}, Lines{{6, 12}, {8, 12}}));
    EXPECT_FALSE(twoSets.isSolved(Lines{{16, 12}, {18, 12}}, {}));
}

// An alternative is accepted beside the level's own goal and does not replace it. It depends on
// both mode and level: level 6 has one in mode 1 but not in mode 2.
TEST(SolutionCheck, AlternativeGoalsOfNormalLevels) {
    const Lines alt6 = altGoalLines(1, 6);
    EXPECT_EQ(alt6.size(), 9u);
    EXPECT_EQ(altGoalLines(1, 30).size(), 10u);
    EXPECT_EQ(altGoalLines(1, 36).size(), 8u);
    EXPECT_THAT(altGoalLines(1, 7), IsEmpty());
    EXPECT_THAT(altGoalLines(2, 6), IsEmpty());

    const Lines goal{{0, 4}};
    EXPECT_TRUE(SolutionCheck(1, 6, goal).isSolved(alt6, {}));
    EXPECT_TRUE(SolutionCheck(1, 6, goal).isSolved(goal, {}));
    // Other levels and modes accept only their goal; an empty alternative never matches.
    EXPECT_FALSE(SolutionCheck(1, 7, goal).isSolved(alt6, {}));
    EXPECT_FALSE(SolutionCheck(3, 6, goal).isSolved(alt6, {}));
    EXPECT_FALSE(SolutionCheck(1, 7, goal).isSolved(Lines{}, {}));
}

TEST(SolutionCheck, AgreesWithTheFinishCheckOnRandomFigures) {
    std::mt19937 random(7);
    const auto randomLines = [&random](int count) {
        Lines out;
        for (int i = 0; i < count; ++i) {
            // Short lines along rows and diagonals make merging likely.
            const int p = static_cast<int>(random() % 20);
            // The steps lead to the next point, one row down, and along the two diagonals. At a
            // row's edge they give other lines: 0 with step 4 spans the whole row. Only 19 + 6 =
            // 25 needs the limit of 24, and no line has zero length.
            const int step = std::array{1, 5, 6, 4}[random() % 4];
            out.push_back({p, std::min(24, p + step)});
        }
        return out;
    };
    int solved = 0;
    for (int i = 0; i < 2000; ++i) {
        const Lines goal = randomLines(1 + static_cast<int>(random() % 3));
        Lines board = goal;
        // About half the boards keep the goal's lines, merely shuffled, since random figures would
        // rarely match.
        if (random() % 2 == 0) {
            board = randomLines(1 + static_cast<int>(random() % 4));
        }
        std::shuffle(board.begin(), board.end(), random);
        const bool expected = GameFunction::checkFinish(board, goal);
        EXPECT_EQ(SolutionCheck(1, 1, goal).isSolved(board, {}), expected)
            << ::testing::PrintToString(board) << " vs " << ::testing::PrintToString(goal);
        solved += expected ? 1 : 0;
    }
    // Around 1000 of the 2000 boards are copies of their goal, so 500 leaves a wide margin and
    // still proves that solved boards were compared.
    EXPECT_GT(solved, 500);
}

}  // namespace
