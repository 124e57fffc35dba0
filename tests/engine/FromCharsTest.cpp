#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "engine/FromChars.h"

namespace {

// The stand-in must read every text exactly as the standard library's from_chars does: accept
// the same whole numbers with the same value, refuse the same ones.
struct Reading {
    bool whole = false;  // the whole text was read as a number
    double value = 0.0;  // what it was read as, when whole
};

template <class Parse>
Reading readWith(const std::string& text, Parse parse) {
    double value = 0.0;
    const auto [end, code] = parse(text.data(), text.data() + text.size(), value);
    Reading reading;
    reading.whole = code == std::errc() && end == text.data() + text.size();
    reading.value = value;
    return reading;
}

TEST(FromCharsTest, TheStandInReadsDecimalsAsTheStandardLibraryDoes) {
    for (const std::string text :
         {"1.5",  "-0.25", "0",      "-0",  "42", "1e3", "1E-2",  "2.5e+2", ".5",
          "5.",   "inf",   "-inf",   "nan", "",   "+1",  " 1",    "1 ",     "1.5x",
          "0x10", "1e400", "-1e400", "e5",  "-",  "1e",  "0.1.2", "12,5"}) {
        SCOPED_TRACE("\"" + text + "\"");
        const Reading standard = readWith(
            text, [](const char* a, const char* b, double& v) { return std::from_chars(a, b, v); });
        const Reading classic = readWith(text, [](const char* a, const char* b, double& v) {
            return engine::fromCharsClassic(a, b, v);
        });
        EXPECT_EQ(classic.whole, standard.whole);
        if (standard.whole && classic.whole) {
            if (std::isnan(standard.value))
                EXPECT_TRUE(std::isnan(classic.value));
            else
                EXPECT_EQ(classic.value, standard.value);
        }
    }
}

TEST(FromCharsTest, FloatsOutOfRangeAreRefusedNotTurnedInfinite) {
    float value = 1.0f;
    const std::string text = "1e39";
    const auto result = engine::fromCharsClassic(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc::result_out_of_range);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace
