/*
 * Checks when finishing a level yields a video, an interstitial or a banner, and how elapsed time
 * is rounded for those decisions. The fixture replaces the wall clock with a driven one and points
 * storage at a temporary folder, so minutes of play pass instantly and stored flags are known. A
 * launch stores the flags and initialises GameData; each finished level then moves the clock and
 * runs the decision. Counters and start times live in GameData and carry over from one step to the
 * next until the next launch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "state/GameData.h"
#include "state/WallClock.h"

namespace {

namespace fs = std::filesystem;

// Microseconds are cut to milliseconds at each end before subtracting, so two moments one
// microsecond apart can count as 1 ms. Seconds are then cut from the milliseconds: 359 * 1000 +
// 499 - 500 gives 358999 ms, hence 358 s.
TEST(ElapsedTimeTest, DivisionsTruncateTowardZero) {
    struct Case {
        engine::TimeOfDay start;  // s
        engine::TimeOfDay end;    // e
        std::int64_t ms;          // elapsed milliseconds
        std::int64_t s;           // elapsed seconds
    };
    const Case cases[] = {
        {{10, 0}, {10, 999}, 0, 0},      // under a millisecond counts as nothing
        {{10, 999'999}, {11, 0}, 1, 0},  // 1000 + 0 − 999
        {{10, 500'000}, {369, 499'999}, 358'999, 358},
        {{10, 500'000}, {370, 499'000}, 359'999, 359},
        {{10, 500'000}, {370, 500'000}, 360'000, 360},
        {{20, 0}, {18, 500'000}, -1'500, -1},  // a clock set back: toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elapsedMilliseconds(c.start, c.end), c.ms);
        EXPECT_EQ(elapsedSeconds(c.start, c.end), c.s);
    }
}

// One finished level: time spent before it starts (menus), time on it, whether a hint was used,
// and whether it was set up anew (false: a restart of the previous one, the video clock keeps
// running).
struct Step {
    int level;             // the level finished
    double idle = 0.0;     // seconds before the level is set up
    double play = 1.0;     // seconds from set-up to finish
    bool hint = false;     // a hint was shown on it
    bool newLevel = true;  // set up anew (startLevelTime) rather than restarted
};

// Plays `count` levels from `first`, one second each.
std::vector<Step> quickLevels(int first, int count) {
    std::vector<Step> steps;
    // Only the level is given, so the defaults apply: no idle time, one second of play, no hint, a
    // fresh set-up.
    for (int i = 0; i < count; ++i) steps.push_back({first + i});
    return steps;
}

// The left list is taken by value, so appending changes a copy and the caller's list stays as it
// was.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of the decision table. The expected values describe the state after the last step only;
// decisions made on earlier steps show up just through the counters.
struct ScheduleCase {
    const char* what;            // the rule shown
    bool reviewed;               // "is_review" stored before the launch
    bool interstitialsUnlocked;  // "unlock_interstitial" stored before the launch
    std::vector<Step> steps;     // levels finished since the launch
    bool video;                  // decisions after the last step
    bool interstitial;
    bool banner;
    int videoTot;  // counters after the last step
    int interstitialTot;
};

class AdScheduleTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("tl_ads_" + std::to_string(::getpid()));
        engine::FileUtils::setWritablePath(folder_);
        clock_.setMode(engine::Clock::Mode::Driven);
        clock_.setDrivenEpoch({1'700'000'000, 250'000});
        setWallClock(&clock_);
        // The reader captures the fixture, so it must be taken out again before the fixture is
        // destroyed; the same holds for the pointer to clock_ set above.
        GameData::setHaveWatchTipsReader([this] { return hint_; });
    }
    void TearDown() override {
        GameData::setHaveWatchTipsReader(nullptr);
        setWallClock(nullptr);
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
    }

    void launch(bool reviewed, bool interstitialsUnlocked) {
        // Wiping the folder drops everything the previous case stored, such as an unlock earned at
        // level 10.
        fs::remove_all(folder_);
        engine::KeyValueStore store(engine::KeyValueStore::defaultFile());
        store.setBool("is_review", reviewed);
        store.setBool("unlock_interstitial", interstitialsUnlocked);
        // The flags have to be on disk before initData runs, since this store is separate from
        // GameData.
        store.flush();
        clock_.reset();
        GameData::initData();
    }

    // The order matters: idle time passes before the level's start is recorded, so it counts
    // towards the interstitial's interval but not towards time on the level. A restart skips
    // startLevelTime, so two attempts of 200 s count as 400 s on the level.
    void finish(const Step& step) {
        clock_.beginFrame(step.idle);
        GameData::setLevel(step.level);
        if (step.newLevel) GameData::startLevelTime();
        clock_.beginFrame(step.play);
        hint_ = step.hint;
        GameData::checkAndSetAds();
    }

    fs::path folder_;      // the data folder
    engine::Clock clock_;  // the driven wall clock
    bool hint_ = false;    // what the board answers for "a hint was used"
};

// A video is decided first and holds back an interstitial that is also due: after ten quick levels
// and 360 s on level 11, both limits are passed, yet only the video comes and the interstitial
// count stays at 11. Limits must be exceeded, not just met: 1 + 288 + 10 = 299 s brings nothing
// for two levels, while 301 s does.
TEST_F(AdScheduleTest, DecisionsFollowLevelsTimeHintsAndTheReviewLevel) {
    // clang-format off
    const ScheduleCase cases[] = {
        {"levels up to 9 never offer a video, however long", true, true,
         {{9, 0, 5000}}, false, false, true, 1, 1},
        {"levels up to 3 never carry an interstitial or a banner", true, true,
         {{2, 0, 5000}, {3, 0, 5000}}, false, false, false, 2, 2},
        {"ten quick levels after a launch: the tenth brings a video (ten counted)", false, false,
         quickLevels(1, 10), true, false, true, 0, 10},
        {"level 11 after 90 s since the launch brings the interstitial", false, false,
         quickLevels(1, 10) + std::vector<Step>{{11, 0, 80}}, false, true, false, 1, 0},
        {"level 11 itself longer than 359 s brings a video instead", false, false,
         quickLevels(1, 10) + std::vector<Step>{{11, 0, 360}}, true, false, true, 0, 11},
        {"level 22 without the review flag: nothing at all", false, true,
         quickLevels(17, 5) + std::vector<Step>{{22, 0, 400}}, false, false, false, 1, 6},
        {"level 22 with the review flag is like any other", true, true,
         quickLevels(17, 5) + std::vector<Step>{{22, 0, 400}}, true, false, true, 0, 6},
        {"360 s on level 12, one level since the last offer: a video, no interstitial", true, true,
         {{12, 0, 360}}, true, false, true, 0, 1},
        {"359.9 s truncates to 359: not more than 359", true, true,
         {{12, 0, 359.9}}, false, false, true, 1, 1},
        {"two levels need more than 239 s on the level", true, true,
         {{12, 0, 1}, {13, 0, 240}}, true, false, true, 0, 2},
        {"three levels need more than 119 s", true, true,
         {{12}, {13}, {14, 0, 120}}, true, false, true, 0, 3},
        {"five levels offer a video even when each took a second", true, false,
         quickLevels(12, 5), true, false, true, 0, 5},
        {"hint used: no video on that level", true, false,
         quickLevels(12, 4) + std::vector<Step>{{16, 0, 1, true}}, false, false, true, 5, 5},
        {"hint used on the previous level only: the video comes", true, false,
         quickLevels(12, 4) + std::vector<Step>{{16, 0, 1, true}, {17}}, true, false, true, 0, 6},
        {"a restart keeps the first attempt's start time", true, false,
         {{12, 0, 200}, {12, 0, 200, false, false}}, true, false, true, 0, 2},
        {"an interstitial with one level since launch: never", true, true,
         {{12, 0, 1}}, false, false, true, 1, 1},
        {"two levels need more than 299 s since the last interstitial", true, true,
         {{12, 0, 1}, {13, 290, 10}}, false, true, false, 2, 0},
        {"two levels at 299 s: not yet", true, true,
         {{12, 0, 1}, {13, 288, 10}}, false, false, true, 2, 2},
        {"three levels need more than 179 s", true, true,
         {{12}, {13}, {14, 170, 10}}, false, true, false, 3, 0},
        {"four levels need more than 89 s", true, true,
         {{12}, {13}, {14}, {15, 80, 7}}, false, true, false, 4, 0},
        {"four levels at 89 s: not yet", true, true,
         {{12}, {13}, {14}, {15, 80, 6}}, false, false, true, 4, 4},
        {"after an interstitial its clock and count start again", true, true,
         {{12}, {13}, {14}, {15, 80, 7}, {16}, {17}, {18}, {19, 0, 80}}, false, false, true, 3, 4},
    };
    // clang-format on
    for (const ScheduleCase& c : cases) {
        // Each row gets its own launch, so neither counters nor stored flags leak from one row
        // into the next.
        launch(c.reviewed, c.interstitialsUnlocked);
        for (const Step& step : c.steps) finish(step);
        EXPECT_EQ(GameData::getIsVideo(), c.video) << c.what;
        EXPECT_EQ(GameData::getIsInterstitial(), c.interstitial) << c.what;
        EXPECT_EQ(GameData::getIsBanner(), c.banner) << c.what;
        // An offer sets only its own counter back to 0. In the last row the interstitial on level
        // 15 clears one counter and the fifth level, 16, brings a video that clears the other.
        // Level 19 therefore ends with 3 and 4, and its 83 s since that interstitial are too few
        // for another.
        EXPECT_EQ(GameData::getVideoLevelTot(), c.videoTot) << c.what;
        EXPECT_EQ(GameData::getInterstitialLevelTot(), c.interstitialTot) << c.what;
    }
}

// The thresholds are level 7 for the banner and level 10 for the interstitial, each tested on both
// sides. A single finished level is enough, with no need to pass through the ones before it.
TEST_F(AdScheduleTest, UnlocksAreStoredOnceTheirLevelIsReached) {
    struct Case {
        int level;          // the level finished on a fresh store
        bool banner;        // "unlock_banner" afterwards
        bool interstitial;  // "unlock_interstitial" afterwards
    };
    const Case cases[] = {{6, false, false}, {7, true, false}, {9, true, false}, {10, true, true}};
    for (const Case& c : cases) {
        fs::remove_all(folder_);
        clock_.reset();
        GameData::initData();
        finish({c.level});
        // A new store opened on the same file shows what was really written, not what GameData
        // holds in memory.
        const engine::KeyValueStore store(engine::KeyValueStore::defaultFile());
        // Below level 7 the key must be absent altogether, which reading it with a false default
        // could not tell from a stored false.
        EXPECT_EQ(store.contains("unlock_banner"), c.banner) << c.level;
        EXPECT_EQ(store.getBool("unlock_banner", false), c.banner) << c.level;
        EXPECT_EQ(store.getBool("unlock_interstitial", false), c.interstitial) << c.level;
        // Initialising again stands for the next launch: the unlocks must come back from storage.
        GameData::initData();
        EXPECT_EQ(GameData::getUnlockBanner(), c.banner) << c.level;
        EXPECT_EQ(GameData::getUnlockInterstitial(), c.interstitial) << c.level;
    }
}

}  // namespace
