/*
 * Writes levels to plist files and reads them back, checking that their contents survive the trip
 * and that malformed data is refused with a message naming the level. Both tests take their path
 * from scratchFile and remove the file at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/PullRules.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/Tutorials.h"

namespace levels {
namespace {

// Falls back to the working directory when the variable is unset. Names are used as given, so each
// test needs its own: two running in parallel would otherwise overwrite each other's file.
std::string scratchFile(const char* name) {
    const char* dir = std::getenv("TANGLOOM_BINARY_DIR");
    return (std::filesystem::path(dir != nullptr ? dir : ".") / name).string();
}

TEST(LevelFileTest, WrittenLevelsReadBackThroughTheGamesReader) {
    const PullRules rules;
    LevelSet set;
    for (int mode = 1; mode <= 3; ++mode) {
        set[mode - 1].push_back(tutorialLevel(mode, rules));
        // Differs from the first level by its extra line, so swapped or repeated entries would
        // show when read back.
        Level second = tutorialLevel(mode, rules);
        second.number = 2;
        second.initLine.push_back({20, 24});
        set[mode - 1].push_back(second);
    }
    const std::string path = scratchFile("levels_roundtrip.plist");
    std::string error;
    ASSERT_TRUE(writeLevelFile(path, set, error)) << error;
    LevelSet back;
    ASSERT_TRUE(readLevelFile(path, back, error)) << error;
    for (int mode = 0; mode < 3; ++mode) {
        ASSERT_EQ(back[mode].size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const Level& a = set[mode][i];
            const Level& b = back[mode][i];
            EXPECT_EQ(a.initLine, b.initLine);
            EXPECT_EQ(a.initLine2, b.initLine2);
            EXPECT_EQ(a.goalLine, b.goalLine);
            EXPECT_EQ(a.tips, b.tips);
            EXPECT_EQ(a.tips2, b.tips2);
            EXPECT_EQ(b.number, static_cast<int>(i) + 1);
        }
    }
    std::filesystem::remove(path);
}

TEST(LevelFileTest, ABrokenLevelIsAnErrorNamingIt) {
    const std::string path = scratchFile("levels_broken.plist");
    {
        // The inner block closes the stream, so the text is written out before the reader opens
        // the file. The single init line holds one point where a line needs two.
        std::ofstream f(path);
        f << "<plist><dict><key>normal_mode</key><dict><key>level_01</key><dict>"
             "<key>init_line</key><array><array><integer>1</integer></array></array>"
             "</dict></dict><key>copy_mode</key><dict/><key>double_mode</key><dict/>"
             "</dict></plist>";
    }
    LevelSet back;
    std::string error;
    EXPECT_FALSE(readLevelFile(path, back, error));
    EXPECT_NE(error.find("level_01"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace levels
