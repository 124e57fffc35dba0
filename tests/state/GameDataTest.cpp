/*
 * Exercises the persisted game state end to end: defaults on a first run, setters writing through
 * to the store file, and loading of damaged, out-of-range or wrongly typed stores. The fixture
 * points the engine's writable path at a temporary folder, and the tests then call GameData's
 * static functions, whose state is shared by the whole process. Calling initData again plays the
 * part of a restart, so a value read after it has come from disk. A second KeyValueStore opened on
 * the same file shows what was really written. The last two tests put a driven clock behind the
 * wall clock to make the random seed and the timing log predictable.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "state/GameData.h"
#include "state/WallClock.h"

namespace {

namespace fs = std::filesystem;

// The fixture leaves initData to the tests, because many of them must first put a store file in
// place for it to load.
class GameDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running side by side out
        // of each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("tl_gamedata_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left a store behind, and the first-run
        // test would then not see defaults.
        fs::remove_all(folder_);
        engine::FileUtils::setWritablePath(folder_);
    }
    void TearDown() override {
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
    }
    fs::path storeFile() const { return folder_ / "store.txt"; }
    // The existence check comes first because is_empty throws on a path that does not exist. Both
    // states count as nothing written, so creating the bare folder is allowed.
    bool nothingWritten() const { return !fs::exists(folder_) || fs::is_empty(folder_); }

    fs::path folder_;  // the data folder of this test
};

TEST_F(GameDataTest, FirstRunGivesTheDefaultsAndWritesNothing) {
    GameData::initData();
    EXPECT_EQ(GameData::getMode(), 1);
    EXPECT_EQ(GameData::getLevel(), 1);
    EXPECT_EQ(GameData::getLastLevel(), 1);
    for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(GameData::getProgress(mode), 1);
    EXPECT_EQ(GameData::getGold(), 100);
    EXPECT_EQ(GameData::getGainGold(), 0);
    EXPECT_TRUE(GameData::getIsBgm());
    EXPECT_TRUE(GameData::getIsEffect());
    // These flags start out false, unlike the two sound flags above, so a first run has both extra
    // modes locked.
    const bool flags[] = {GameData::getHaveTipsHelp(),
                          GameData::getHaveModeHelp(),
                          GameData::getHaveModeHelpBox(),
                          GameData::getIsShare(),
                          GameData::getIsUnlock(2),
                          GameData::getIsUnlock(3),
                          GameData::getIsReview(),
                          GameData::getUnlockBanner(),
                          GameData::getUnlockInterstitial(),
                          GameData::getShowFinishAll(),
                          GameData::getInGameUnlock(),
                          GameData::getHaveMyGame(),
                          GameData::getIsVideo(),
                          GameData::getIsInterstitial(),
                          GameData::getIsBanner()};
    for (const bool flag : flags) EXPECT_FALSE(flag);
    EXPECT_TRUE(nothingWritten());
}

TEST_F(GameDataTest, ModesOutsideTheRangeReadDefaultsAndWriteNothing) {
    GameData::initData();
    // 0 and 4 are the neighbours of the valid modes 1 to 3, so an off-by-one in the range check
    // shows up here.
    EXPECT_EQ(GameData::getProgress(0), 1);
    EXPECT_EQ(GameData::getProgress(4), 1);
    EXPECT_FALSE(GameData::getIsUnlock(1));
    EXPECT_EQ(GameData::getLevelTot(1), 82);
    EXPECT_EQ(GameData::getLevelTot(2), 90);
    EXPECT_EQ(GameData::getLevelTot(3), 93);
    GameData::setProgress(0, 5);
    GameData::setProgress(4, 5);
    // Mode 1 has progress but no unlock flag: setting one is ignored just like setting it for mode
    // 0, and the getter keeps answering false.
    GameData::setIsUnlock(1, true);
    GameData::setIsUnlock(0, true);
    EXPECT_TRUE(nothingWritten());
    // The rejected calls must not spill into the progress of a valid mode in memory either.
    for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(GameData::getProgress(mode), 1);
}

// One row per persisted setter: what it writes, under which key, with which type.
struct SetterCase {
    const char* key;                 // the store key
    std::function<void()> set;       // the setter call
    std::function<bool()> readBack;  // after a fresh initData: did the value come back?
    bool isInt;                      // the key holds an integer (else a boolean)
    int stored;                      // the value expected under the key
};

// Each value differs from its key's default, for example progress 0 against 1 and is_bgm false
// against true. A setter that wrote nothing would therefore be caught by readBack. A new row must
// keep to this, and a new persisted setter needs a row here to be covered by both tests that walk
// the table.
std::vector<SetterCase> setterCases() {
    return {
        {"game_mode", [] { GameData::setMode(3); }, [] { return GameData::getMode() == 3; }, true,
         3},
        {"normal_progress", [] { GameData::setProgress(1, 0); },
         [] { return GameData::getProgress(1) == 0; }, true, 0},
        {"copy_progress", [] { GameData::setProgress(2, 17); },
         [] { return GameData::getProgress(2) == 17; }, true, 17},
        {"double_progress", [] { GameData::setProgress(3, 93); },
         [] { return GameData::getProgress(3) == 93; }, true, 93},
        // A balance below zero is stored as given but read back as 0 (see the range test).
        {"gold", [] { GameData::setGold(4321); }, [] { return GameData::getGold() == 4321; }, true,
         4321},
        {"gain_gold", [] { GameData::setGainGold(1234); },
         [] { return GameData::getGainGold() == 1234; }, true, 1234},
        {"have_tips_help", [] { GameData::setHaveTipsHelp(true); },
         [] { return GameData::getHaveTipsHelp(); }, false, 1},
        {"have_mode_help", [] { GameData::setHaveModeHelp(true); },
         [] { return GameData::getHaveModeHelp(); }, false, 1},
        {"have_mode_help_box", [] { GameData::setHaveModeHelpBox(true); },
         [] { return GameData::getHaveModeHelpBox(); }, false, 1},
        {"is_bgm", [] { GameData::setIsBgm(false); }, [] { return !GameData::getIsBgm(); }, false,
         0},
        {"is_effect", [] { GameData::setIsEffect(false); }, [] { return !GameData::getIsEffect(); },
         false, 0},
        {"is_share", [] { GameData::setIsShare(true); }, [] { return GameData::getIsShare(); },
         false, 1},
        {"unlock_copy", [] { GameData::setIsUnlock(2, true); },
         [] { return GameData::getIsUnlock(2); }, false, 1},
        {"unlock_double", [] { GameData::setIsUnlock(3, true); },
         [] { return GameData::getIsUnlock(3); }, false, 1},
        {"is_review", [] { GameData::setIsReview(true); }, [] { return GameData::getIsReview(); },
         false, 1},
    };
}

TEST_F(GameDataTest, EachSetterWritesItsKeyWithItsType) {
    for (const SetterCase& c : setterCases()) {
        // Without a clean folder, keys written by earlier rows would still be in the store.
        fs::remove_all(folder_);
        GameData::initData();
        c.set();
        // Opened after the setter has returned, this separate store sees only what has reached the
        // file, not what GameData holds in memory.
        const engine::KeyValueStore store(storeFile());
        if (c.isInt) {
            // -999 is stored by no row, so getting it back means the key is missing or has another
            // type.
            EXPECT_EQ(store.getInt(c.key, -999), c.stored) << c.key;
            EXPECT_EQ(store.getBool(c.key, true), true) << c.key << " stored as a boolean";
        } else {
            // The fallback is the opposite of the expected value: a row storing 1 asks with false,
            // a row storing 0 asks with true. A missing key thus fails instead of passing by its
            // fallback.
            EXPECT_EQ(store.getBool(c.key, c.stored == 0), c.stored != 0) << c.key;
            EXPECT_EQ(store.getInt(c.key, -999), -999) << c.key << " stored as an integer";
        }
        // Reloads from the file, so that readBack does not merely see what the setter left in
        // memory.
        GameData::initData();
        EXPECT_TRUE(c.readBack()) << c.key;
    }
}

// Each persisted setter survives the process being killed the moment it returns.
TEST_F(GameDataTest, EverySetterSurvivesKillRightAfterItReturns) {
    for (const SetterCase& c : setterCases()) {
        fs::remove_all(folder_);
        // The setter runs in a child process, whose memory the parent does not share. The file is
        // the only way the value can reach the check below.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGKILL cannot be caught and runs no destructors or exit handlers, so a write still
            // waiting in the process's own buffers would be lost.
            GameData::initData();
            c.set();
            ::raise(SIGKILL);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms that the child died by a signal. Had it got as far as _exit(4), it would have
        // ended normally and the case would prove nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.key;
        GameData::initData();
        EXPECT_TRUE(c.readBack()) << c.key;
    }
}

TEST_F(GameDataTest, DamagedStoreStartsWithDefaultsAndTheNextSetterWritesASoundStore) {
    fs::create_directories(folder_);
    struct Case {
        const char* what;  // the damage
        std::string text;  // the file left behind
    };
    // The truncated text still holds a complete gold line before it breaks off inside a word. Gold
    // is nevertheless expected to be 100, not 9999: a damaged file is dropped whole, not salvaged
    // line by line.
    const Case cases[] = {
        {"truncated", "tangloom-store 1\nint gold 9999\nbool is_bgm fa"},
        {"garbage", std::string(64, '\x7f')},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before initData reads it.
        std::ofstream(storeFile(), std::ios::binary) << c.text;
        testing::internal::CaptureStderr();
        GameData::initData();
        const std::string messages = testing::internal::GetCapturedStderr();
        // Messages are counted by their line ends, so one message has to stay on one line.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << c.what << messages;
        EXPECT_EQ(GameData::getGold(), 100) << c.what;
        EXPECT_TRUE(GameData::getIsBgm()) << c.what;

        GameData::setGold(140);
        const engine::KeyValueStore reread(storeFile());
        EXPECT_EQ(reread.source(), engine::KeyValueStore::Source::Main) << c.what;
        EXPECT_EQ(reread.getInt("gold", 0), 140) << c.what;
    }
}

// A hand-edited store with a valid checksum may hold any int. What is read is brought into the
// range the game relies on, with one message; nothing is written until a setter runs.
TEST_F(GameDataTest, ValuesOutOfRangeAreBroughtIntoRangeOnLoadWithOneMessage) {
    const int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    struct Case {
        const char* key;                // the stored key
        int stored;                     // the hand-edited value
        std::function<int()> readBack;  // what the game reads
        int expected;                   // the value in range
    };
    // Too high a progress drops to the mode's level total, 998 to 82 in mode 1, but a negative one
    // becomes 1 and not the nearer 0, because 0 is a valid value meaning that everything is
    // cleared. Gold is held between 0 and kMaxGold. A bad mode goes back to 1 from either side, so
    // 7 does not become 3.
    const Case cases[] = {
        {"normal_progress", low, [] { return GameData::getProgress(1); }, 1},
        {"normal_progress", 998, [] { return GameData::getProgress(1); }, 82},
        {"copy_progress", -1, [] { return GameData::getProgress(2); }, 1},
        {"double_progress", high, [] { return GameData::getProgress(3); }, 93},
        {"gold", high, [] { return GameData::getGold(); }, GameData::kMaxGold},
        {"gold", -50, [] { return GameData::getGold(); }, 0},
        {"gain_gold", low, [] { return GameData::getGainGold(); }, 0},
        {"gain_gold", high, [] { return GameData::getGainGold(); }, GameData::kMaxGold},
        {"game_mode", 0, [] { return GameData::getMode(); }, 1},
        {"game_mode", 7, [] { return GameData::getMode(); }, 1},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder_);
        {
            engine::KeyValueStore store(storeFile());
            // Written before the row's own key, so the row that tests copy_progress replaces this
            // 0 with its -1.
            store.setInt("copy_progress", 0);  // every copy level cleared: in range, kept
            store.setInt(c.key, c.stored);
            ASSERT_TRUE(store.flush());
        }
        // Keeps the raw bytes of the file, to show after loading that the corrected value was not
        // written back.
        const std::string before = [&] {
            std::ifstream in(storeFile(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        testing::internal::CaptureStderr();
        GameData::initData();
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.readBack(), c.expected) << c.key << " " << c.stored;
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find(c.key), std::string::npos) << messages;
        // The string_view makes this a comparison of text, where two plain char pointers would be
        // compared by address. The copy_progress row is left out because it has overwritten the 0.
        if (std::string_view(c.key) != "copy_progress") {
            EXPECT_EQ(GameData::getProgress(2), 0);
        }
        std::ifstream in(storeFile(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << c.key;
    }
}

// A store line of the wrong type ("bool normal_progress true") is read as the key's default,
// with one message naming the keys, as a value out of range is; nothing is written.
TEST_F(GameDataTest, ValuesOfTheWrongTypeAreReadAsTheDefaultWithOneMessage) {
    struct Case {
        std::vector<const char*> asBool;  // int keys stored as booleans
        std::vector<const char*> asInt;   // bool keys stored as numbers
    };
    // The last row damages four keys of both kinds at once, and still only one message is
    // expected, naming all four.
    const Case cases[] = {
        {{"normal_progress"}, {}},
        {{}, {"is_bgm"}},
        {{"gold", "game_mode"}, {"unlock_copy", "is_effect"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder_);
        {
            engine::KeyValueStore store(storeFile());
            store.setInt("copy_progress", 5);  // of the right type: kept
            for (const char* key : c.asBool) store.setBool(key, true);
            // A 0 taken as a boolean would turn the music off, while the default is on, so the
            // is_bgm check below tells a default from a conversion. In the same way a true taken
            // as a number would give 1 gold instead of 100.
            for (const char* key : c.asInt) store.setInt(key, 0);
            ASSERT_TRUE(store.flush());
        }
        testing::internal::CaptureStderr();
        GameData::initData();
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        for (const auto* keys : {&c.asBool, &c.asInt})
            for (const char* key : *keys)
                EXPECT_NE(messages.find(key), std::string::npos) << key << ": " << messages;
        // These checks fit every row, since a key that the row does not damage is absent and reads
        // as its default too.
        EXPECT_EQ(GameData::getProgress(1), 1);
        EXPECT_EQ(GameData::getProgress(2), 5);
        EXPECT_EQ(GameData::getGold(), 100);
        EXPECT_EQ(GameData::getMode(), 1);
        EXPECT_TRUE(GameData::getIsBgm());
        EXPECT_TRUE(GameData::getIsEffect());
        EXPECT_FALSE(GameData::getIsUnlock(2));
    }
}

// The start-up seed is the wall clock in milliseconds cut to 32 bits, as srand48 would take it.
TEST_F(GameDataTest, StartUpSeedsTheSharedRandomSourceFromTheWallClock) {
    struct Case {
        engine::TimeOfDay now;  // the wall clock at start-up
        std::int32_t seed;      // the seed it gives
    };
    // In the first row 12 s give 12000 ms and 345999 µs give 345, cut and not rounded to 346. In
    // the second the low 32 bits are 2147484648, which is 1000 above 2^31 and so becomes
    // -2147482648 as a signed int.
    const Case cases[] = {
        {{12, 345'999}, 12'345},
        // 1 767 379 043 304 ms: its low 32 bits have the top bit set, a negative int.
        {{1'767'379'043, 304'567}, static_cast<std::int32_t>(1'767'379'043'304LL & 0xFFFFFFFF)},
    };
    engine::Clock clock;
    // A driven clock stays at the epoch it is given, so initData reads exactly the time in the
    // row.
    clock.setMode(engine::Clock::Mode::Driven);
    for (const Case& c : cases) {
        clock.setDrivenEpoch(c.now);
        setWallClock(&clock);
        GameData::initData();
        // A private generator with the expected seed must give the same draws as the shared one.
        // Nothing may draw from the shared source between initData and this comparison.
        engine::Random expected(c.seed);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(engine::Random::shared().nextLong(), expected.nextLong()) << c.seed;
    }
    // The clock is a local variable, so the global pointer to it has to be cleared before the test
    // returns.
    setWallClock(nullptr);
}

TEST_F(GameDataTest, TimingLogPrintsTheTruncatedMilliseconds) {
    engine::Clock clock;
    clock.setMode(engine::Clock::Mode::Driven);
    clock.setDrivenEpoch({100, 999'999});
    setWallClock(&clock);
    GameData::time_begin("load");
    // Moves the driven clock on by a quarter of a second without any real waiting.
    clock.beginFrame(0.25);
    // Capturing starts only after time_begin, so the expected text is the output of time_end
    // alone, which repeats the label given at the beginning.
    testing::internal::CaptureStdout();
    GameData::time_end("done");
    // 100.999999 s to 101.249999 s: 1000 + 249 − 999 = 250 ms.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "从:load, 执行到:done 用时:250 毫秒\n");
    setWallClock(nullptr);
}

}  // namespace
