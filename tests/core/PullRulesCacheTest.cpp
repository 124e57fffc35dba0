#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/BoardGrid.h"
#include "core/PullRulesCache.h"

namespace {

// Every board of a run asks for the tables of its grid; they must be built once and be the
// tables of exactly that grid.
TEST(PullRulesCache, SharesOneBuildPerGridAndKeepsGridsApart) {
    const auto card = BoardGrid::forCard(701.0f, 903.0f).positions();
    const auto other = BoardGrid::forCard(702.0f, 903.0f).positions();
    PullRulesCache::prepare(card);
    PullRulesCache::prepare(card);  // a second launch must not start a second build

    // Boards of several threads at once (the level tools) all get the one build.
    std::vector<std::shared_ptr<const PullRules>> seen(4);
    std::vector<std::thread> boards;
    for (auto& rules : seen)
        boards.emplace_back([&rules, &card] { rules = PullRulesCache::get(card); });
    for (std::thread& board : boards) board.join();
    for (const auto& rules : seen) EXPECT_EQ(rules, seen.front());

    const auto otherRules = PullRulesCache::get(other);
    EXPECT_NE(otherRules, seen.front());
    EXPECT_EQ(PullRulesCache::get(other), otherRules);
    EXPECT_EQ(seen.front()->positions(), card);
    EXPECT_EQ(otherRules->positions(), other);
}

// A grid nobody prepared is built on first use, and the answers are those of tables built
// directly on it.
TEST(PullRulesCache, BuildsAnUnpreparedGridOnFirstUse) {
    const auto grid = BoardGrid::forCard(613.48f, 858.872f).positions();
    const PullRules direct(grid);
    const auto cached = PullRulesCache::get(grid);
    for (int a = 0; a < kPointCount; ++a) {
        for (int b = 0; b < kPointCount; ++b) {
            ASSERT_EQ(cached->pointsInside(a, b), direct.pointsInside(a, b)) << a << "-" << b;
            for (int c = 0; c < kPointCount; c += 3) {
                ASSERT_EQ(cached->crosses(a, b, c, 24 - c), direct.crosses(a, b, c, 24 - c));
                ASSERT_EQ(cached->overlaps(a, b, c, 24 - c), direct.overlaps(a, b, c, 24 - c));
            }
        }
    }
}

}  // namespace
