/*
 * Checks two properties of Value: copying a nested tree duplicates every container in it, and the
 * lenient readers convert between numbers and booleans but answer the caller's default for text
 * and empty values. The first test edits a copy and rereads the original; the second runs a table
 * of values through the readers.
 */
#include <gtest/gtest.h>

#include "engine/Value.h"

namespace {

using engine::Value;

TEST(ValueTest, CopiesAreDeep) {
    engine::ValueMap inner{{"x", Value(1)}};
    Value original(
        engine::ValueMap{{"inner", Value(inner)}, {"list", Value(engine::ValueVector{1, 2})}});
    Value copy = original;
    // The edited number sits two maps deep, so a copy that shared either map would turn the
    // original's 1 into 99.
    copy.getMap()->at("inner").getMap()->at("x") = Value(99);
    copy.getMap()->at("list").getVector()->push_back(Value(3));
    EXPECT_EQ(original.find("inner")->find("x")->asInt(), 1);
    EXPECT_EQ(original.find("list")->getVector()->size(), 2u);
    EXPECT_FALSE(original == copy);
    copy = original;
    EXPECT_TRUE(original == copy);
}

TEST(ValueTest, LenientReadersConvertNumbersOnly) {
    struct Case {
        Value value;      // what a data file held
        int asInt;        // asInt(-1)
        double asDouble;  // asDouble(-1)
        bool asBool;      // asBool(false)
    };
    const Case cases[] = {
        {Value(7), 7, 7.0, true},      {Value(2.9), 2, 2.9, true},
        {Value(-2.9), -2, -2.9, true}, {Value(1e12), -1, 1e12, true},   // no int holds it
        {Value(true), 1, 1.0, true},   {Value("12"), -1, -1.0, false},  // text stays text
        {Value(), -1, -1.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(-1), c.asDouble);
        EXPECT_EQ(c.value.asBool(false), c.asBool);
    }
    EXPECT_EQ(Value("t").asString(), "t");
    EXPECT_EQ(Value(3).asString("none"), "none");
    EXPECT_EQ(Value(3).find("k"), nullptr);
}

}  // namespace
