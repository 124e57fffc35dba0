/*
 * Checks pulling a line onto a point, where the line a-b is replaced by a-target and b-target, in
 * three ways: worked examples, refused moves, and random games compared with boardPull, a slower
 * step-by-step version of the same move. A last test compares the lookup tables with the geometry
 * functions for all segment pairs. Points are numbered 0 to 24 row by row, five to a row, so 12 is
 * the centre and 0-24 a diagonal. The order of the resulting lines is part of the contract, so
 * lists are compared element by element.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "CorePrinters.h"
#include "core/GameFunction.h"
#include "core/Geometry.h"
#include "core/PullRules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Lines = std::vector<LineNumber>;

// Building the tables costs some milliseconds; one set of rules serves the whole file.
const PullRules& rules() {
    // Built on the first call and const from then on, so no test can change it for another. The
    // tests that need other card sizes build their own rules.
    static const PullRules shipped;
    return shipped;
}

struct AcceptedPull {
    const char* name;  // what the case shows
    int mode;
    Lines before;
    int pulled;  // index in before
    int target;
    Lines after;
    // Old lines left untouched, which lead the new list. It is the number of lines before, less
    // the pulled one and less the one cut by the target, if there is one.
    int keptCount;
    int splitIndex;
};

class Accepted : public ::testing::TestWithParam<AcceptedPull> {};

TEST_P(Accepted, BuildsTheNewLinesInBoardOrder) {
    const AcceptedPull& c = GetParam();
    const PullResult r = rules().applyPull({c.mode, c.before, c.pulled, c.target});
    ASSERT_EQ(r.verdict, PullVerdict::Accepted) << c.name;
    EXPECT_EQ(r.lines, c.after) << c.name;
    EXPECT_EQ(r.keptCount, c.keptCount) << c.name;
    EXPECT_EQ(r.splitIndex, c.splitIndex) << c.name;
    // The ends are reported in their stored order, not sorted.
    EXPECT_EQ(r.moveNum1, c.before[c.pulled].num1);
    EXPECT_EQ(r.moveNum2, c.before[c.pulled].num2);
    EXPECT_EQ(r.movePoint, c.target);
    if (c.mode != 2) {
        EXPECT_THAT(r.mirrorLines, IsEmpty());
    }
}

// In the case where both are cut, 0-22 passes through 11 and 4-22 through 13, the two ends of (11,
// 13). The kept line comes first, then 4-13 and 13-22, then 0-11 and 11-22. Where only the first
// new line is cut, the whole second one comes before its pieces. Only ends of lines cut: 0-24
// passes 6, 12 and 18 and stays whole while no line ends there.
INSTANTIATE_TEST_SUITE_P(
    Examples, Accepted,
    ::testing::Values(
        AcceptedPull{"line becomes two", 1, {{0, 2}}, 0, 12, {{0, 12}, {2, 12}}, 0, -1},
        AcceptedPull{
            "new lines go last", 1, {{0, 2}, {20, 24}}, 0, 12, {{20, 24}, {0, 12}, {2, 12}}, 1, -1},
        AcceptedPull{
            "passing free points does not cut", 1, {{0, 4}}, 0, 24, {{0, 24}, {4, 24}}, 0, -1},
        AcceptedPull{"an end point cuts the first new line",
                     1,
                     {{0, 4}, {12, 13}},
                     0,
                     24,
                     {{12, 13}, {4, 24}, {0, 12}, {12, 24}},
                     1,
                     -1},
        AcceptedPull{"an end point cuts the second new line",
                     1,
                     {{0, 4}, {13, 14}},
                     0,
                     22,
                     {{13, 14}, {0, 22}, {4, 13}, {13, 22}},
                     1,
                     -1},
        AcceptedPull{"both cut: second's pieces, then first's",
                     1,
                     {{0, 4}, {11, 13}},
                     0,
                     22,
                     {{11, 13}, {4, 13}, {13, 22}, {0, 11}, {11, 22}},
                     1,
                     -1},
        AcceptedPull{"pieces run from the stored end towards the target",
                     1,
                     {{24, 20}, {6, 7}},
                     0,
                     0,
                     {{6, 7}, {20, 0}, {24, 6}, {6, 0}},
                     1,
                     -1},
        AcceptedPull{"the target cuts the line it lies inside",
                     1,
                     {{0, 1}, {10, 14}},
                     0,
                     12,
                     {{0, 12}, {1, 12}, {10, 12}, {14, 12}},
                     0,
                     1},
        AcceptedPull{"cut line found after the pulled one keeps the others' order",
                     1,
                     {{20, 21}, {3, 4}, {10, 14}, {0, 2}},
                     1,
                     12,
                     {{20, 21}, {0, 2}, {3, 12}, {4, 12}, {10, 12}, {14, 12}},
                     2,
                     2},
        AcceptedPull{"pulling onto a point of the line itself is allowed",
                     1,
                     {{0, 2}},
                     0,
                     1,
                     {{0, 1}, {2, 1}},
                     0,
                     -1},
        AcceptedPull{"double mode builds the active set alone",
                     3,
                     {{6, 8}},
                     0,
                     12,
                     {{6, 12}, {8, 12}},
                     0,
                     -1}));

// A mirror keeps the column and flips the row, so 16, 18 and 21 become 6, 8 and 1. mirrorLines
// runs parallel to lines, entry for entry, which is why (10, 14) is listed there too although its
// mirror is itself.
TEST(CopyMode, MirrorsAreRebuiltInTheOrderOfTheLines) {
    const Lines before{{10, 14}, {16, 18}};
    const PullResult r = rules().applyPull({2, before, 1, 21});
    ASSERT_TRUE(r.accepted());
    EXPECT_THAT(r.lines, ElementsAre(LineNumber{10, 14}, LineNumber{16, 21}, LineNumber{18, 21}));
    // The middle-row line is its own mirror.
    EXPECT_THAT(r.mirrorLines, ElementsAre(LineNumber{10, 14}, LineNumber{6, 1}, LineNumber{8, 1}));
}

TEST(CopyMode, MirrorLinesDoNotBlockOrCut) {
    // 22-12 crosses (16, 18), the mirror of (6, 8), at 17: mirror lines are not checked.
    const Lines before{{6, 8}, {12, 16}};
    const PullResult r = rules().applyPull({2, before, 1, 22});
    EXPECT_TRUE(r.accepted());
}

// Played in mode 1. The index and the target may be out of range here, since refusing them is part
// of the contract.
struct RefusedPull {
    const char* name;  // what the case shows
    Lines lines;
    int pulled;
    int target;
    PullVerdict verdict;
};

class Refused : public ::testing::TestWithParam<RefusedPull> {};

TEST_P(Refused, SaysWhyAndBuildsNothing) {
    const RefusedPull& c = GetParam();
    // The overload that fills a caller's result lets one object serve many pulls, so a refusal has
    // to clear it. check must reach the same verdict without a result.
    PullResult r;
    r.lines = {{1, 2}};  // stale content must not survive
    EXPECT_FALSE(rules().applyPull({1, c.lines, c.pulled, c.target}, r)) << c.name;
    EXPECT_EQ(r.verdict, c.verdict) << c.name;
    EXPECT_EQ(rules().check({1, c.lines, c.pulled, c.target}), c.verdict) << c.name;
    EXPECT_THAT(r.lines, IsEmpty());
}

// Crossing: 0-12 meets (5, 7) at 6, an inner point. Running along: 2-22 covers all of (7, 17).
// Overlapping each other: pulling (0, 1) to 2 gives 0-2 and 1-2, which share the stretch from 1 to
// 2, whereas (0, 2) pulled to 1 is accepted because its halves only meet. On an empty board even
// index 0 is out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedPull{"onto its own first end", {{0, 2}}, 0, 0, PullVerdict::TargetIsOwnEnd},
        RefusedPull{"onto its own second end", {{0, 2}}, 0, 2, PullVerdict::TargetIsOwnEnd},
        RefusedPull{"a new segment crosses a line", {{0, 2}, {5, 7}}, 0, 12, PullVerdict::Blocked},
        RefusedPull{
            "a new segment runs along a line", {{0, 2}, {7, 17}}, 0, 22, PullVerdict::Blocked},
        RefusedPull{"the new segments overlap each other", {{0, 1}}, 0, 2, PullVerdict::Blocked},
        RefusedPull{"off the board", {{0, 1}}, 0, 25, PullVerdict::BadTarget},
        RefusedPull{"no point", {{0, 1}}, 0, -1, PullVerdict::BadTarget},
        RefusedPull{"no such line", {{0, 1}}, 1, 12, PullVerdict::BadLineIndex},
        RefusedPull{"empty board", {}, 0, 12, PullVerdict::BadLineIndex}));

TEST(Refused, TouchingAnotherLineIsNotBlocking) {
    // 12-0 and 12-2 meet (12, 22) only at its end.
    EXPECT_TRUE(rules().applyPull({1, Lines{{0, 2}, {12, 22}}, 0, 12}).accepted());
    // 12-0 and 12-2 pass through 6 and 7, the ends of (6, 7): touches, which cut the new lines.
    const PullResult r = rules().applyPull({1, Lines{{0, 2}, {6, 7}}, 0, 12});
    // Compare the refused case with (5, 7), where 6 is an inner point. Here 6 and 7 are ends, so
    // the same new lines are cut instead of blocked.
    ASSERT_TRUE(r.accepted());
    EXPECT_THAT(r.lines, ElementsAre(LineNumber{6, 7}, LineNumber{2, 7}, LineNumber{7, 12},
                                     LineNumber{0, 6}, LineNumber{6, 12}));
}

// The move as the board makes it with sprites: GameFunction's list operations on positions, step
// by step, with the z-order-9 points (the ends of the active lines) as cutting candidates. The
// table-driven rules are checked against it.
std::optional<Lines> boardPull(const std::array<Point2f, kPointCount>& pos, const Lines& lines,
                               int pulled, int target) {
    const int a = lines[pulled].num1;
    const int b = lines[pulled].num2;
    // One of the new lines would have no length.
    if (target == a || target == b) {
        return std::nullopt;
    }
    std::vector<BoardLine> sprites;
    for (const LineNumber& l : lines) {
        sprites.push_back({l.num1, l.num2, pos[l.num1], pos[l.num2]});
    }
    // Captures sprites by reference and copies the segments anew on each call, so the call near
    // the end sees the list with the new lines and pieces.
    const auto segments = [&sprites] {
        std::vector<LinePoint> out;
        for (const BoardLine& s : sprites) {
            out.push_back(s.segment());
        }
        return out;
    };
    const Point2f q = pos[target];
    // A non-empty answer names something in the way. The pulled line is still in the list, and its
    // index is passed along because it must not block its own move: (0, 2) may be pulled onto 1.
    if (!GameFunction::checkLineRight({q, pos[a]}, {q, pos[b]}, segments(), pulled).empty()) {
        return std::nullopt;
    }
    // Both run from the stored end to the target, and their pieces keep that direction.
    const BoardLine n1{a, target, pos[a], q};
    const BoardLine n2{b, target, pos[b], q};
    // The old line goes first, so the new ones are the last two entries and n1Index can be taken
    // from the size.
    sprites.erase(sprites.begin() + pulled);
    sprites.push_back(n1);
    sprites.push_back(n2);
    const std::size_t n1Index = sprites.size() - 2;
    std::vector<int> candidates;
    for (int n = 0; n < kPointCount; ++n) {
        for (const BoardLine& s : sprites) {
            // The break enters a point once even if several lines end there, and the outer loop
            // leaves the candidates in ascending order.
            if (s.num1 == n || s.num2 == n) {
                candidates.push_back(n);
                break;
            }
        }
    }
    // Both lists of pieces are worked out before either line is replaced, from the same
    // candidates.
    const Lines pieces1 = GameFunction::checkPointsMakeLine(pos, candidates, n1);
    const Lines pieces2 = GameFunction::checkPointsMakeLine(pos, candidates, n2);
    // The second line is handled first because it is the last entry: taking it off and appending
    // its pieces leaves n1Index valid. This is also what puts the second line's pieces before the
    // first's.
    if (!pieces2.empty()) {
        sprites.pop_back();
        for (const LineNumber& p : pieces2) {
            sprites.push_back({p.num1, p.num2, pos[p.num1], pos[p.num2]});
        }
    }
    if (!pieces1.empty()) {
        sprites.erase(sprites.begin() + static_cast<std::ptrdiff_t>(n1Index));
        for (const LineNumber& p : pieces1) {
            sprites.push_back({p.num1, p.num2, pos[p.num1], pos[p.num2]});
        }
    }
    // Looks for a line that has the target inside it. The new lines and their pieces that reach
    // the target end there, so they are not cut again. A negative index means that there is none.
    const int split = GameFunction::checkOnePointMakeLine(q, segments());
    if (split >= 0) {
        // A copy, because the erase below moves or destroys the element.
        const BoardLine cut = sprites[split];
        sprites.erase(sprites.begin() + split);
        sprites.push_back({cut.num1, target, cut.pos1, q});
        sprites.push_back({cut.num2, target, cut.pos2, q});
    }
    Lines out;
    for (const BoardLine& s : sprites) {
        out.push_back({s.num1, s.num2});
    }
    return out;
}

// The parameter is the card width; the height is 1.4 times that, so 613.48 gives 858.872.
class AgainstTheBoardSteps : public ::testing::TestWithParam<float> {};

TEST_P(AgainstTheBoardSteps, EveryPullOfRandomGamesAgrees) {
    const BoardGrid grid = BoardGrid::forCard(GetParam(), GetParam() * 1.4f);
    const PullRules tableRules(grid);
    const auto pos = grid.positions();
    // A fixed seed, and plain remainders instead of library distributions, give the same games on
    // every platform.
    std::mt19937 random(20261223);
    PullResult result;
    int accepted = 0;
    int refused = 0;
    for (int game = 0; game < 30; ++game) {
        Lines lines;
        const int start = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < start; ++i) {
            const int p = static_cast<int>(random() % kPointCount);
            const int q = static_cast<int>(random() % kPointCount);
            // Equal points would make a line without length. If all draws are dropped the board is
            // empty, and the loop below skips the game.
            if (p != q) {
                lines.push_back({p, q});
            }
        }
        for (int move = 0; move < 6 && !lines.empty(); ++move) {
            std::vector<Lines> next;
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                for (int target = 0; target < kPointCount; ++target) {
                    const std::optional<Lines> expected = boardPull(pos, lines, i, target);
                    // The same result object is used for all pulls, so content left from the pull
                    // before would show up as a difference.
                    tableRules.applyPull({1, lines, i, target}, result);
                    // Has to be fatal: expected is dereferenced below only on the strength of this
                    // agreement.
                    ASSERT_EQ(result.accepted(), expected.has_value())
                        << ::testing::PrintToString(lines) << " pull " << i << " to " << target;
                    if (!expected) {
                        ++refused;
                        continue;
                    }
                    ++accepted;
                    ASSERT_EQ(result.lines, *expected)
                        << ::testing::PrintToString(lines) << " pull " << i << " to " << target;
                    // The leading lines are the untouched old ones.
                    Lines kept;
                    for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
                        // Both indices refer to the old list, so they can be skipped in one pass
                        // without shifting.
                        if (k != i && k != result.splitIndex) {
                            kept.push_back(lines[k]);
                        }
                    }
                    ASSERT_THAT(
                        Lines(result.lines.begin(), result.lines.begin() + result.keptCount),
                        ElementsAreArray(kept));
                    next.push_back(result.lines);
                }
            }
            if (next.empty()) {
                break;
            }
            // Every pull of the position has been compared; one accepted outcome, drawn at random,
            // becomes the next position.
            lines = next[random() % next.size()];
        }
    }
    // Guards against a test that passes because hardly anything was compared, on either side.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}

// Covers 25^4 = 390625 combinations of four points, including segments whose two ends are the same
// point. Differences are counted instead of asserted one by one, so a broken table gives one
// failure and not thousands.
TEST_P(AgainstTheBoardSteps, TablesAnswerAsThePredicatesDoForEverySegmentPair) {
    const BoardGrid grid = BoardGrid::forCard(GetParam(), GetParam() * 1.4f);
    const PullRules tableRules(grid);
    const auto pos = grid.positions();
    int mismatches = 0;
    for (int a = 0; a < kPointCount; ++a) {
        for (int b = 0; b < kPointCount; ++b) {
            for (int p = 0; p < kPointCount; ++p) {
                // pointsInside returns a bit mask in which bit p stands for point p.
                const bool inside = ((tableRules.pointsInside(a, b) >> p) & 1u) != 0;
                // The comparison binds tighter than the conditional, so this adds 1 for each
                // disagreement.
                mismatches += inside != ifOnLine(pos[a], pos[b], pos[p], false) ? 1 : 0;
            }
            for (int c = 0; c < kPointCount; ++c) {
                for (int d = 0; d < kPointCount; ++d) {
                    const Point2f A = pos[a], B = pos[b], C = pos[c], D = pos[d];
                    mismatches +=
                        tableRules.crosses(a, b, c, d) != ifLine_XiangJiao(A, B, C, D) ? 1 : 0;
                    mismatches +=
                        tableRules.overlaps(a, b, c, d) != ifLine_ChongDie(A, B, C, D) ? 1 : 0;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The shipped card, and one whose float positions make collinear diagonals slightly uneven.
INSTANTIATE_TEST_SUITE_P(CardWidths, AgainstTheBoardSteps, ::testing::Values(956.0f, 613.48f));

}  // namespace
