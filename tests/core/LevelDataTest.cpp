#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorePrinters.h"
#include "core/LevelData.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string fixture(const std::string& name) {
    return std::string(TANGLOOM_FIXTURES) + "/levels/" + name;
}

// valid.plist holds normal levels 1, 2, 9, 10 and level 1 of the two other modes.
constexpr std::array<int, 3> kValidCounts = {2, 1, 1};

class LevelDataValid : public ::testing::Test {
protected:
    // The state is shared by the whole process, so it is loaded again before every test of this
    // fixture. A fatal failure here makes GoogleTest skip the test body, and the load error is
    // printed with it.
    void SetUp() override {
        ASSERT_TRUE(LevelData::initData(fixture("valid.plist"), kValidCounts))
            << LevelData::getLoadError();
    }
};

// The number is padded to two digits, so 9 gives level_09 and 10 gives level_10. A mode outside 1
// to 3 has an empty key, and levelFilePath adds a slash only if the folder does not end in one.
TEST(LevelDataKeys, LevelKeysHaveTwoDigitsAtLeast) {
    EXPECT_EQ(LevelData::levelKey(1), "level_01");
    EXPECT_EQ(LevelData::levelKey(9), "level_09");
    EXPECT_EQ(LevelData::levelKey(10), "level_10");
    EXPECT_EQ(LevelData::levelKey(93), "level_93");
    EXPECT_EQ(LevelData::modeKey(1), "normal_mode");
    EXPECT_EQ(LevelData::modeKey(2), "copy_mode");
    EXPECT_EQ(LevelData::modeKey(3), "double_mode");
    EXPECT_EQ(LevelData::modeKey(4), "");
    EXPECT_EQ(LevelData::levelFilePath("/assets"), "/assets/data/level_data.plist");
    EXPECT_EQ(LevelData::levelFilePath("/assets/"), "/assets/data/level_data.plist");
}

TEST_F(LevelDataValid, ListsKeepFileOrderAndPairOrder) {
    EXPECT_TRUE(LevelData::isLoaded());
    EXPECT_THAT(LevelData::getLoadError(), IsEmpty());
    // [7, 2] stays (7, 2); a third number in a line entry is ignored.
    EXPECT_THAT(LevelData::getInitLine(1, 2), ElementsAre(LineNumber{7, 2}, LineNumber{0, 4}));
    EXPECT_THAT(LevelData::getGoalLine(1, 2), ElementsAre(LineNumber{2, 12}));
    // The last argument picks the hint set, counted from 1. Unlike in a line entry, the third
    // number of a tip is kept.
    EXPECT_THAT(LevelData::getTips(1, 2, 1), ElementsAre(Tip{7, 2, 12}, Tip{0, 4, 24}));
}

// Levels 9 and 10 sit on the two sides of the padding change in levelKey. A key of the wrong width
// would find no level and give an empty list.
TEST_F(LevelDataValid, LevelNineAndTenUseTheirOwnKeys) {
    EXPECT_THAT(LevelData::getInitLine(1, 9), ElementsAre(LineNumber{5, 9}));
    EXPECT_THAT(LevelData::getInitLine(1, 10), ElementsAre(LineNumber{10, 14}));
}

// A getter returns an empty list both for a level with no lines and for a level that does not
// exist. Only checkLevel tells them apart: an empty string means that the level is there and
// usable.
TEST_F(LevelDataValid, EmptyListsGiveEmptyBoardAndNoHints) {
    EXPECT_THAT(LevelData::getInitLine(1, 1), IsEmpty());
    EXPECT_THAT(LevelData::getTips(1, 1, 1), IsEmpty());
    EXPECT_EQ(LevelData::checkLevel(1, 1), "");
}

// getInitLine2 takes a level but no mode. For getTips, set 2 holds something only in mode 3, and a
// set number above 2 gives an empty list rather than an error.
TEST_F(LevelDataValid, SecondSetAlwaysComesFromDoubleMode) {
    EXPECT_THAT(LevelData::getInitLine2(1), ElementsAre(LineNumber{16, 18}));
    EXPECT_THAT(LevelData::getTips(3, 1, 2), ElementsAre(Tip{16, 18, 12}));
    EXPECT_THAT(LevelData::getTips(3, 1, 1), ElementsAre(Tip{6, 8, 12}));
    // Normal and copy levels have no second set.
    EXPECT_THAT(LevelData::getTips(1, 2, 2), IsEmpty());
    EXPECT_THAT(LevelData::getTips(3, 1, 3), IsEmpty());
}

TEST_F(LevelDataValid, LevelsNotInTheFileAreReportedNotInvented) {
    EXPECT_THAT(LevelData::getInitLine(1, 3), IsEmpty());
    EXPECT_THAT(LevelData::checkLevel(1, 3), HasSubstr("level level_03"));
    EXPECT_THAT(LevelData::checkLevel(1, 3), HasSubstr("the level is missing"));
    EXPECT_THAT(LevelData::checkLevel(4, 1), HasSubstr("there is no mode 4"));
    EXPECT_THAT(LevelData::checkLevel(1, 0), HasSubstr("there is no level 0"));
    EXPECT_THAT(LevelData::checkLevel(2, 1), IsEmpty());
}

// A count of n asks for levels 1 to n by number, not for n entries. The file has levels 1, 2, 9
// and 10, so a count of 3 fails at level_03 although four normal levels are stored.
TEST(LevelDataFile, RequiredLevelsAreCheckedAtLoad) {
    // The valid file holds only two normal levels: asking for three is a broken file.
    EXPECT_FALSE(LevelData::initData(fixture("valid.plist"), {3, 1, 1}));
    EXPECT_THAT(LevelData::getLoadError(), HasSubstr("level level_03"));
}

struct BrokenFile {
    const char* file;                   // fixture under levels/
    // In the order normal, copy, double; 0 asks for no level of that mode.
    std::array<int, 3> counts;          // levels each mode must hold
    std::vector<const char*> mentions;  // parts the message must hold
};

class LevelDataBroken : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(LevelDataBroken, IsRefusedWithAMessageThatLocatesTheFault) {
    const BrokenFile& c = GetParam();
    // Loaded first so that there are real levels to lose: normal level 2 has two lines before the
    // broken file is tried.
    ASSERT_TRUE(LevelData::initData(fixture("valid.plist"), kValidCounts));
    EXPECT_FALSE(LevelData::initData(fixture(c.file), c.counts));
    EXPECT_FALSE(LevelData::isLoaded());
    const std::string& message = LevelData::getLoadError();
    EXPECT_THAT(message, HasSubstr(c.file));
    // Each part is searched for on its own, so the order of the parts in the message is not
    // tested.
    for (const char* part : c.mentions) {
        EXPECT_THAT(message, HasSubstr(part));
    }
    // Nothing of a broken file is used, and nothing of the file loaded before survives.
    EXPECT_TRUE(LevelData::level_plist.empty());
    EXPECT_THAT(LevelData::getInitLine(1, 2), IsEmpty());
    EXPECT_THAT(LevelData::checkLevel(1, 1), HasSubstr("no level file is loaded"));
}

// The counts steer which level the loader has to look for, and the parts name the place it must
// report: mode, level, list and entry, or a line such as ":16:". Point 25 is the first number past
// the board, whose points are 0 to 24, and a tip of 2 numbers lacks its third.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelDataBroken,
    ::testing::Values(
        BrokenFile{"no_such_file.plist", {1, 0, 0}, {"cannot read"}},
        // XML faults give the line, as every other fault of the file does.
        BrokenFile{"not_xml.plist", {1, 0, 0}, {"cannot read", "not_xml.plist:9:"}},
        // A key given twice is a broken file: which copy a reader takes is nobody's guess.
        BrokenFile{"duplicate_mode.plist", {1, 0, 0}, {":16:", "\"normal_mode\" appears twice"}},
        BrokenFile{"duplicate_level.plist",
                   {1, 0, 0},
                   {":15:", "under key \"normal_mode\"", "\"level_01\" appears twice"}},
        BrokenFile{"duplicate_list.plist", {1, 0, 0}, {":12:", "\"init_line\" appears twice"}},
        BrokenFile{"root_array.plist", {1, 0, 0}, {"root is not a dictionary"}},
        BrokenFile{"bad_integer.plist", {1, 0, 0}, {"\"four\""}},
        BrokenFile{"missing_mode.plist",
                   {1, 1, 1},
                   {"copy_mode", "level_01", "\"init_line\"", "the mode is missing"}},
        BrokenFile{"missing_level.plist",
                   {3, 0, 0},
                   {"normal_mode", "level_02", "\"init_line\"", "the level is missing"}},
        BrokenFile{"missing_key.plist",
                   {0, 0, 1},
                   {"double_mode", "level_01", "\"tips_2\"", "the key is missing"}},
        BrokenFile{"entry_not_array.plist",
                   {1, 0, 0},
                   {"normal_mode", "level_01", "\"goal_line\"", "entry 1 is not an array"}},
        BrokenFile{"entry_not_integers.plist",
                   {1, 0, 0},
                   {"level_01", "\"tips\"", "entry 1 is not an array of integers"}},
        BrokenFile{
            "point_out_of_range.plist", {1, 0, 0}, {"\"init_line\"", "entry 1 names point 25"}},
        BrokenFile{"tip_too_short.plist", {1, 0, 0}, {"\"tips\"", "entry 1 has 2 numbers"}}));

// A level file built to exhaust the reader: nested far deeper than any level file, or not a
// file at all. Each is refused with the file's name; none may crash or hang the game.
class LevelDataHostile : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. Process ids come round again, so a
    // folder left by an aborted run is removed before the new one is made.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tl_levels_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so /dev/zero is not
    // touched.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;  // this test's files
};

TEST_F(LevelDataHostile, NestingBeyondTheLimitIsABrokenFileNotACrash) {
    for (const int depth : {2000, 100000}) {
        std::string text = "<plist><dict><key>normal_mode</key>";
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        text += "</dict></plist>\n";
        const std::string file = (folder_ / "deep.plist").string();
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before initData reads it. The second depth overwrites the first.
        std::ofstream(file) << text;
        EXPECT_FALSE(LevelData::initData(file, {1, 0, 0})) << depth;
        EXPECT_THAT(LevelData::getLoadError(), HasSubstr(file));
        EXPECT_THAT(LevelData::getLoadError(), HasSubstr(":1:"));
        EXPECT_THAT(LevelData::getLoadError(), HasSubstr("nested"));
    }
}

// Each path would trap a simple reader in its own way: opening a pipe without a writer blocks,
// /dev/zero never ends, and the last is a folder. The device is reached through a link, so looking
// at the link alone is not enough.
TEST_F(LevelDataHostile, OnlyRegularFilesOfASaneSizeAreRead) {
    const std::filesystem::path fifo = folder_ / "fifo.plist";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::filesystem::path zero = folder_ / "zero.plist";
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::filesystem::path huge = folder_ / "huge.plist";
    std::ofstream(huge) << "<plist>";
    // Grows the file to 1 GiB, 1073741824 bytes, without writing them from here; the added part
    // reads as zeros.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    for (const auto& file : {fifo, zero, huge, folder_}) {
        EXPECT_FALSE(LevelData::initData(file.string(), {1, 0, 0})) << file;
        EXPECT_THAT(LevelData::getLoadError(), HasSubstr(file.string()));
        EXPECT_THAT(LevelData::getLoadError(), HasSubstr("cannot read"));
    }
}

// A list longer than the lines a 5 x 5 grid can have (one per pair of points: 300) is no level
// the game can show or solve: the file is refused with the level named, before any board is
// built from it. A list of exactly that many is still read.
TEST_F(LevelDataHostile, AListOfMoreLinesThanTheGridHasIsRefusedNamingTheLevel) {
    struct Case {
        std::string_view key;  // the list made long
        int entries;           // how many entries it holds
        bool loads;            // whether the file is taken
    };
    const Case cases[] = {
        {"init_line", 300, true}, {"init_line", 301, false},      {"goal_line", 100000, false},
        {"tips", 301, false},     {"init_line_2", 250000, false},
    };
    for (const Case& c : cases) {
        // Lines all over the grid, each pair of distinct points in turn.
        const auto entry = [&](int i) {
            const int a = i % 25, b = (a + 1 + (i / 25) % 24) % 25;
            std::string text = "<array><integer>" + std::to_string(a) + "</integer><integer>" +
                               std::to_string(b) + "</integer>";
            if (c.key.starts_with("tips")) text += "<integer>0</integer>";
            return text + "</array>";
        };
        const auto list = [&](std::string_view key, bool tips) {
            std::string text = "<key>" + std::string(key) + "</key><array>";
            const int count = key == c.key ? c.entries : 1;
            for (int i = 0; i < count; ++i)
                text += key == c.key ? entry(i)
                                     : std::string(tips ? "<array><integer>0</integer><integer>1"
                                                          "</integer><integer>2</integer></array>"
                                                        : "<array><integer>0</integer><integer>1"
                                                          "</integer></array>");
            return text + "</array>";
        };
        const auto level = [&](bool two) {
            std::string text =
                "<dict>" + list("init_line", false) + list("goal_line", false) + list("tips", true);
            if (two) text += list("init_line_2", false) + list("tips_2", true);
            return text + "</dict>";
        };
        const std::string text = "<plist><dict><key>normal_mode</key><dict><key>level_01</key>" +
                                 level(false) +
                                 "</dict><key>double_mode</key><dict><key>level_01</key>" +
                                 level(true) + "</dict></dict></plist>\n";
        const std::string file = (folder_ / "long.plist").string();
        std::ofstream(file) << text;
        const std::string what = std::string(c.key) + " of " + std::to_string(c.entries);
        const std::array<int, 3> counts = {1, 0, 1};
        EXPECT_EQ(LevelData::initData(file, counts), c.loads) << what;
        if (c.loads) continue;
        const std::string& message = LevelData::getLoadError();
        EXPECT_THAT(message, HasSubstr(file)) << what;
        EXPECT_THAT(message, HasSubstr("level level_01")) << what;
        EXPECT_THAT(message, HasSubstr("\"" + std::string(c.key) + "\"")) << what;
        EXPECT_THAT(message, HasSubstr(std::to_string(c.entries) + " entries")) << what;
        EXPECT_THAT(message, HasSubstr("300")) << what;
    }
}

}  // namespace
