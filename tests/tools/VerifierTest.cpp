/*
 * Feeds hand-made levels and the shipped level file to the verifier and compares its reports with
 * known results. The fixture supplies one valid level; the fault cases mostly alter that level in
 * one respect and look for a fragment of the expected fault text. Whole-set checks then cover
 * counts, duplicates and independence from the thread count, and the curve check runs on bare
 * lists of move counts without a level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/PullRules.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/Tutorials.h"
#include "tools/levels/Verifier.h"

namespace levels {
namespace {

class VerifierTest : public ::testing::Test {
protected:
    // Built on the first call and shared by the tests of this process; edges() builds on it in
    // turn, so the grid data is not recomputed for each test.
    static const PullRules& rules() {
        static const PullRules r;
        return r;
    }
    static const GridEdges& edges() {
        static const GridEdges e(rules());
        return e;
    }
    // Matches a fragment anywhere in a fault, so wording around it may change freely. Further
    // faults in the same report do not matter.
    static bool hasFault(const LevelReport& r, const std::string& part) {
        return std::any_of(r.faults.begin(), r.faults.end(),
                           [&](const std::string& f) { return f.find(part) != std::string::npos; });
    }
    // A plain normal-mode level: (0, 2) pulled onto 12.
    static Level simple(int number = 3) {
        // The default number is 3 because some numbers carry extra demands: the cases below expect
        // faults for this same level as number 1 and as number 6.
        Level l;
        l.mode = 1;
        l.number = number;
        l.initLine = {{0, 2}};
        l.goalLine = {{0, 12}, {12, 2}};
        l.tips = {{0, 2, 12}};
        return l;
    }
    Verifier verifier{edges()};
};

TEST_F(VerifierTest, TutorialsAndASimpleLevelAreValid) {
    for (int mode = 1; mode <= 3; ++mode) {
        const LevelReport r = verifier.verifyLevel(tutorialLevel(mode, rules()));
        EXPECT_TRUE(r.valid()) << "mode " << mode << ": " << (r.faults.empty() ? "" : r.faults[0]);
    }
    const LevelReport r = verifier.verifyLevel(simple());
    EXPECT_TRUE(r.valid());
    // One pull turns 0-2 into 0-12 and 12-2, which is the whole goal.
    EXPECT_EQ(r.minimalMoves, 1);
}

TEST_F(VerifierTest, EachBrokenRuleIsReported) {
    struct Case {
        const char* name;
        Level level;
        const char* fault;
    };
    std::vector<Case> cases;
    {
        Level l = simple();
        // The goal equals the start line, so no move is needed and the hints are emptied to match.
        l.goalLine = {{0, 2}};
        l.tips = {};
        cases.push_back({"solved at start", l, "solved at the start"});
    }
    {
        Level l = simple();
        // Points 0, 2 and 4 lie in one row of the grid. The fault text counts hints from 1.
        l.tips = {{0, 2, 4}};
        cases.push_back({"illegal hint", l, "hint 1"});
    }
    {
        Level l = simple();
        // The only line at the start is 0-2, so a hint for 0-3 has nothing to pull.
        l.tips = {{0, 3, 12}};
        cases.push_back({"hint names no line", l, "names no line"});
    }
    {
        Level l = simple();
        // This hint names the existing line but leads to 0-7 and 7-2, while the goal wants 0-12
        // and 12-2.
        l.tips = {{0, 2, 7}};
        cases.push_back({"hints miss the goal", l, "do not reach the goal"});
    }
    {
        Level l = simple();
        // The first hint alone completes the goal, which leaves the second one surplus.
        l.tips = {{0, 2, 12}, {0, 12, 6}};
        cases.push_back({"solved before the last hint", l, "solved after 1 of the 2"});
    }
    {
        Level l = simple();
        // The two diagonals of the 5 x 5 grid, which meet at point 12.
        l.initLine = {{0, 24}, {4, 20}};
        cases.push_back({"crossing start", l, "cross"});
    }
    {
        Level l = simple();
        l.mode = 2;
        l.initLine = {{0, 2}};
        l.goalLine = {{0, 12}, {12, 2}};
        cases.push_back({"asymmetric copy goal", l, "not symmetric"});
    }
    {
        Level l;
        l.mode = 3;
        l.number = 4;
        l.initLine = {{0, 2}};
        l.initLine2 = {{20, 22}};
        l.goalLine = {{0, 12}, {12, 2}, {20, 22}};
        l.tips = {{0, 2, 12}};
        cases.push_back({"double set that need not move", l, "set 2 need not move"});
    }
    {
        Level l = simple(1);
        cases.push_back({"level 1 is not the tutorial", l, "tutorial"});
    }
    {
        Level l = simple(6);
        cases.push_back({"alternative figure out of reach", l, "alternative figure"});
    }
    for (const Case& c : cases) {
        VerifyOptions o;
        o.altLimits = {4, 20000};
        const LevelReport r = verifier.verifyLevel(c.level, o);
        EXPECT_TRUE(hasFault(r, c.fault)) << c.name;
    }
}

TEST_F(VerifierTest, DuplicatesAndCountsAreFileFaults) {
    LevelSet set;
    // Levels 2 and 3 have the same lines under different numbers. Only one of the pair counts as
    // failing, hence 2 valid of 3.
    set[0] = {tutorialLevel(1, rules()), simple(2), simple(3)};
    const VerifyReport report = verifier.verify(set);
    EXPECT_EQ(report.checked, 3);
    EXPECT_EQ(report.failing, 1);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.summary(), "levels: 3 checked, 2 valid, 1 failing");
    EXPECT_FALSE(report.fileFaults.empty());  // far fewer levels than the game needs
}

// Levels are checked on several threads at once; what comes out must not depend on which
// finished first. The shipped file, with a few faults put in so that fault lists, file faults
// and duplicates are compared too, gives the same report on one thread and on eight.
TEST_F(VerifierTest, ParallelChecksGiveTheSerialReport) {
    LevelSet set;
    std::string error;
    ASSERT_TRUE(
        readLevelFile(TANGLOOM_FIXTURES "/../../assets-src/data/level_data.plist", set, error))
        << error;
    set[0][4].tips = {{0, 2, 4}};       // a hint that names no line
    set[1][30] = set[1][29];            // a duplicate, numbered as its original
    set[2].erase(set[2].begin() + 40);  // one missing: counts and order both break
    VerifyOptions serial;
    serial.threads = 1;
    VerifyOptions parallel;
    parallel.threads = 8;
    const VerifyReport one = verifier.verify(set, serial);
    const VerifyReport eight = verifier.verify(set, parallel);
    EXPECT_FALSE(one.ok());
    // Guards against an empty comparison: without faults in the reports, the equalities below
    // would prove little.
    EXPECT_GT(one.failing, 2);
    // Must hold before the loop, which uses one index for both lists. Comparing level by level
    // names the one that differs, which the final whole-report comparison cannot.
    ASSERT_EQ(one.levels.size(), eight.levels.size());
    for (std::size_t i = 0; i < one.levels.size(); ++i) {
        EXPECT_EQ(one.levels[i], eight.levels[i])
            << modeName(one.levels[i].mode) << " level " << one.levels[i].number;
    }
    EXPECT_EQ(one.fileFaults, eight.fileFaults);
    EXPECT_TRUE(one == eight);
}

TEST_F(VerifierTest, DifficultyCurve) {
    struct Case {
        std::vector<int> moves;
        bool ok;
    };
    // All three lists open with 4, so a demanding first entry is accepted. The first list also
    // dips from 4 to 2 near its end and still passes: a single easy level does not break the
    // curve, whereas the second list drops from 3 to a run of six 1s.
    const Case cases[] = {
        {{4, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 2, 5, 5}, true},
        {{4, 1, 1, 2, 2, 2, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1}, false},  // the median falls
        {{4, 1, 5, 2, 2, 2, 3, 3, 3, 3}, false},                    // early level too hard
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        Verifier::checkCurve(1, c.moves, faults);
        EXPECT_EQ(faults.empty(), c.ok);
    }
}

}  // namespace
}  // namespace levels
