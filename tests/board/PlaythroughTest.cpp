// Every level played through the touch path by its hints, on the driven clock, continuing from
// each finish box to the next level as a player would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "BoardSession.h"
#include "core/LevelData.h"
#include "core/board/MyGame.h"
#include "state/GameData.h"

namespace {

// Game time allowed for one level, moves, finish box and board change included.
constexpr int kFramesPerLevel = 60 * 40;

// Plays levels first..last of `mode` in one board, starting with the progress at `first`.
void playMode(BoardSession& session, int mode, int first, int last) {
    MyGame* game = session.open(mode, first, first);
    ASSERT_NE(game, nullptr);
    session.autoplay = true;
    for (int level = first; level <= last; ++level) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
        const std::string solved = "solved " + std::to_string(mode) + " " + std::to_string(level);
        const auto seen = [&] {
            return std::find(session.events.begin(), session.events.end(), solved) !=
                   session.events.end();
        };
        int frames = 0;
        while (!seen() && frames < kFramesPerLevel) {
            session.step();
            ++frames;
        }
        ASSERT_TRUE(seen()) << "not solved; last problem: " << session.autoplayer().lastProblem();
        const int expected = level < GameData::getLevelTot(mode) ? level + 1 : 0;
        EXPECT_EQ(GameData::getProgress(mode), expected);
        EXPECT_EQ(session.autoplayer().stats().refused, 0) << session.autoplayer().lastProblem();
        if (level == last) break;
        // On to the next level: the finish box's continue turns the board.
        frames = 0;
        while (game->getLevel() != level + 1 && frames < kFramesPerLevel) {
            session.step();
            ++frames;
        }
        ASSERT_EQ(game->getLevel(), level + 1);
    }
    EXPECT_EQ(game->getTouchStats().refusedGrabs, 0);
    EXPECT_EQ(game->getTouchStats().rejectedMoves, 0);
}

TEST(PlaythroughTest, FixtureLevelsInEveryMode) {
    struct Case {
        int mode, first, last;
    };
    for (const Case& c : {Case{1, 8, 8}, Case{2, 2, 3}, Case{3, 2, 3}}) {
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        playMode(session, c.mode, c.first, c.last);
    }
}

// The committed level file: every level but the four that start a tutorial (level 1 of each
// mode and normal level 2), in runs of kChunk levels so that the runs can go in parallel; each
// run continues from finish box to finish box.
constexpr int kChunk = 16;

struct Chunk {
    int mode;   // 1, 2, 3
    int first;  // first level of the run
    int last;   // last level of the run
};

void PrintTo(const Chunk& c, std::ostream* out) {
    *out << "mode " << c.mode << " levels " << c.first << ".." << c.last;
}

std::vector<Chunk> gameChunks() {
    std::vector<Chunk> chunks;
    for (int mode = 1; mode <= 3; ++mode) {
        const int total = GameData::getLevelTot(mode);
        for (int first = mode == 1 ? 3 : 2; first <= total; first += kChunk) {
            chunks.push_back({mode, first, std::min(total, first + kChunk - 1)});
        }
    }
    return chunks;
}

class GamePlaythroughTest : public ::testing::TestWithParam<Chunk> {};

TEST_P(GamePlaythroughTest, SolvesEveryLevelByItsHints) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file yet";
    const Chunk c = GetParam();
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    playMode(session, c.mode, c.first, c.last);
    if (c.last == GameData::getLevelTot(c.mode)) {
        EXPECT_EQ(GameData::getProgress(c.mode), 0);
        EXPECT_TRUE(GameData::getShowFinishAll());
    }
}

std::string chunkName(const ::testing::TestParamInfo<Chunk>& info) {
    static const char* const kModes[] = {"", "normal", "copy", "double"};
    return std::string(kModes[info.param.mode]) + "_" + std::to_string(info.param.first) + "_" +
           std::to_string(info.param.last);
}

// The tutorial levels play through from a fresh save by following each step's hand (the line
// it accepts and its target point, a double tap at double mode's second step); the hint
// tutorial of normal level 2 presses the hint button above its dimming and takes the free hint.
TEST(TutorialPlaythroughTest, TutorialLevelsAcceptTheirHintedMoves) {
    const std::string file = BoardSession::gameLevels();
    if (file.empty()) GTEST_SKIP() << "the asset tree has no level file yet";
    for (const Chunk& c : {Chunk{1, 1, 2}, Chunk{2, 1, 1}, Chunk{3, 1, 1}}) {
        BoardSession session(file);
        ASSERT_TRUE(session.ok()) << session.error();
        // A fresh save: the hint tutorial of normal level 2 has never run.
        ASSERT_FALSE(GameData::getHaveTipsHelp());
        const int gold = GameData::getGold();
        playMode(session, c.mode, c.first, c.last);
        MyGame* game = session.game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getHelpStep(), 0);
        if (c.mode == 1) {
            // Level 2 was played through its hint tutorial, whose hint cost nothing.
            EXPECT_TRUE(GameData::getHaveTipsHelp());
            EXPECT_TRUE(game->getHaveWatchTips());
            EXPECT_GE(GameData::getGold(), gold);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GamePlaythroughTest, ::testing::ValuesIn(gameChunks()), chunkName);

}  // namespace
