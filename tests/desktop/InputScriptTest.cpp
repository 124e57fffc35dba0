/*
 * Checks the two halves of scripted input: parseInputScript turns text into a list of commands or
 * an error naming the bad line, and InputScriptPlayer hands those commands out as the time passed
 * to it reaches them. Times are plain seconds given by the test, so no clock or window is
 * involved.
 */
#include <gtest/gtest.h>

#include "host/desktop/InputScript.h"

namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ParsesEveryCommandAndSplitsTaps) {
    const ParsedScript parsed = parseInputScript(
        "# a comment\n"
        "wait 1.5\n"
        "down 100 200\n"
        "move 110.5 210\n"
        "up 120 220\n"
        "\n"
        "tap 5 6\n"
        "background\nforeground\nshot out/a.png\nquit\n");
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    // Nine command lines give eleven commands, because a tap becomes down, wait and up.
    const std::vector<Kind> kinds = {Kind::Wait,       Kind::Down, Kind::Move, Kind::Up,
                                     Kind::Down,       Kind::Wait, Kind::Up,   Kind::Background,
                                     Kind::Foreground, Kind::Shot, Kind::Quit};
    ASSERT_EQ(parsed.commands.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(parsed.commands[i].kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(parsed.commands[0].seconds, 1.5);
    EXPECT_FLOAT_EQ(parsed.commands[2].x, 110.5f);
    EXPECT_EQ(parsed.commands[9].path, "out/a.png");
    EXPECT_EQ(parsed.commands[4].line, 7);
}

TEST(InputScript, ReportsTheFirstBadLine) {
    // One bad line discards the whole script, even the valid wait before the unknown command. 1e39
    // is a valid number but exceeds the largest float, about 3.4e38.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"wait\n", "line 1"},
        {"down 1\n", "line 1"},
        {"wait 1\nfly 2 3\n", "line 2"},
        {"wait -1\n", "line 1"},
        {"up 1 2 3\n", "line 1"},
        {"shot\n", "line 1"},
        {"move 1 nan\n", "line 1"},
        {"tap 1e39 5\n", "1e39 is out of range"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parseInputScript(c.text);
        EXPECT_TRUE(parsed.commands.empty()) << c.text;
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << c.text << parsed.error;
    }
}

// Editors on some systems start a UTF-8 file with a byte-order mark; it is not a command.
TEST(InputScript, AByteOrderMarkIsSkipped) {
    const ParsedScript parsed = parseInputScript("\xEF\xBB\xBFwait 1\nquit\n");
    EXPECT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].kind, ScriptCommand::Kind::Wait);
}

// A tap holds 0.05 s of game time: on a 1/60 s clock the finger lifts three frames after it
// went down, never on the fourth because of float rounding.
TEST(InputScript, CommandsFallDueOnTheFrameTheirWaitsEnd) {
    InputScriptPlayer player(parseInputScript("tap 1 1\nwait 1\nquit\n").commands);
    std::vector<std::pair<long, Kind>> seen;
    // The tap's 0.05 s ends at 3/60, and the further second puts quit at 1.05 s, frame 63. Three
    // entries over 71 calls also show that due() returns each command once.
    for (long frame = 0; frame <= 70; ++frame) {
        for (const ScriptCommand& c : player.due(frame / 60.0)) seen.push_back({frame, c.kind});
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(0L, Kind::Down));
    EXPECT_EQ(seen[1], std::make_pair(3L, Kind::Up));
    EXPECT_EQ(seen[2], std::make_pair(63L, Kind::Quit));
    EXPECT_TRUE(player.finished(70 / 60.0));
}

TEST(InputScript, TrailingWaitKeepsTheScriptRunning) {
    InputScriptPlayer player(parseInputScript("down 1 1\nwait 2\n").commands);
    // The down is handed out at once, yet the script is finished only when the two seconds after
    // it have passed.
    EXPECT_EQ(player.due(0).size(), 1u);
    EXPECT_FALSE(player.finished(1.0));
    EXPECT_TRUE(player.finished(2.0));
}

}  // namespace
