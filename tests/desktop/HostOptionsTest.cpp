/*
 * Feeds argument lists to parseHostOptions and checks both sides of its result: a good command
 * line yields filled options, a bad one yields no options and a non-empty error. Each test goes
 * through the parse helper, and no host or window is started, so the cases share no state and can
 * run in any order. Where options are expected, an ASSERT on them comes before the dereference,
 * because reading an empty result would be undefined.
 */
#include <gtest/gtest.h>

#include "host/desktop/HostOptions.h"

namespace {

// Takes the vector by value so that a test can pass a braced list, including an empty one,
// directly.
HostOptionsResult parse(std::vector<std::string> args) {
    return parseHostOptions(args);
}

TEST(HostOptions, ReadsEveryOption) {
    auto result =
        parse({"--headless", "--fast",  "--frames", "120", "--script",   "s.txt",   "--log",
               "--save-dir", "/tmp/s",  "--assets", "a",   "--lang",     "zh",      "--size",
               "600x1000",   "--level", "2",        "7",   "--autoplay", "--shots", "out"});
    ASSERT_TRUE(result.options) << result.error;
    const HostOptions& o = *result.options;
    EXPECT_TRUE(o.headless && o.fast && o.log_events && o.autoplay);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.script_path, "s.txt");
    EXPECT_EQ(o.save_dir, "/tmp/s");
    EXPECT_EQ(o.assets_dir, "a");
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.window_width, 600);
    EXPECT_EQ(o.window_height, 1000);
    EXPECT_EQ(o.level_mode, 2);
    EXPECT_EQ(o.level_number, 7);
    EXPECT_EQ(o.shots_dir, "out");
}

TEST(HostOptions, DefaultsArePortraitWindowedRealTime) {
    auto result = parse({});
    ASSERT_TRUE(result.options);
    EXPECT_FALSE(result.options->headless);
    EXPECT_FALSE(result.options->fast);
    // With -1 no frame count ends the run.
    EXPECT_EQ(result.options->frames, -1);
    // Only the relation is checked, so the default size may change as long as it stays taller than
    // wide.
    EXPECT_LT(result.options->window_width, result.options->window_height);
}

// The insets a phone's notch and home indicator keep, simulated: two edges or all four.
TEST(HostOptions, ReadsInsetsForTwoOrFourEdges) {
    // The values are read in the order top, bottom, left, right; "40,34" gives just the first two
    // and leaves left and right at 0.
    const struct {
        const char* value;  // --insets' value
        int top, bottom, left, right;
    } cases[] = {
        {"40,34", 40, 34, 0, 0},
        {"0,20,44,44", 0, 20, 44, 44},
    };
    for (const auto& c : cases) {
        const auto result = parse({"--insets", c.value});
        ASSERT_TRUE(result.options) << result.error;
        const HostOptions& o = *result.options;
        EXPECT_EQ(o.inset_top, c.top) << c.value;
        EXPECT_EQ(o.inset_bottom, c.bottom) << c.value;
        EXPECT_EQ(o.inset_left, c.left) << c.value;
        EXPECT_EQ(o.inset_right, c.right) << c.value;
    }
    // Without the option the insets add up to 0; since one sum covers the four edges, it would
    // miss values of opposite sign that cancel out.
    const auto none = parse({});
    ASSERT_TRUE(none.options);
    EXPECT_EQ(none.options->inset_top + none.options->inset_bottom + none.options->inset_left +
                  none.options->inset_right,
              0);
}

TEST(HostOptions, RejectsBadCommandLinesWithAReason) {
    // Some entries are wrong only in context: "--shots dir" stands alone here, while
    // ReadsEveryOption accepts it next to --autoplay. "40,,0,0" has the three commas of a
    // four-edge value but an empty second field, so counting separators is not enough.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--lang", "fr"},
        {"--level", "4", "1"},
        {"--level", "1"},
        {"--size", "wide"},
        {"--script"},
        {"--bogus"},
        {"--shots", "dir"},
        {"--level", "1", "0"},
        {"--insets"},
        {"--insets", "40"},
        {"--insets", "40,34,0"},
        {"--insets", "-1,0"},
        {"--insets", "a,b"},
        {"--insets", "40,,0,0"},
    };
    for (const auto& args : bad) {
        auto result = parse(args);
        EXPECT_FALSE(result.options) << args[0];
        EXPECT_FALSE(result.error.empty()) << args[0];
    }
}

// Numbers that do not fit are refused with the reason, never cut to a number that does.
TEST(HostOptions, NumbersOutOfRangeAreRefusedNotTruncated) {
    // The values just above 2^32 = 4294967296 would look valid if cut to 32 bits: 4294967297
    // becomes 1, 4294967378 becomes 82 and 4294967836 becomes 540. The 23-digit ones do not fit 64
    // bits either, so the conversion itself has to report the overflow.
    const struct {
        std::vector<std::string> args;  // the command line
        const char* reason;             // what the error must say
    } cases[] = {
        {{"--level", "1", "4294967297"}, "4294967297 is out of range"},
        {{"--level", "1", "4294967378"}, "4294967378 is out of range"},
        {{"--level", "4294967297", "1"}, "4294967297 is out of range"},
        {{"--level", "1", "99999999999999999999999"}, "is out of range"},
        {{"--frames", "99999999999999999999999"}, "is out of range"},
        {{"--size", "4294967836x960"}, "4294967836 is out of range"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        EXPECT_FALSE(result.options) << c.args.back();
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

}  // namespace
