#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "tools/levels/StateTable.h"

namespace levels {
namespace {

using Key = std::vector<std::uint16_t>;

// The table must behave as a map from key to number however the keys resemble each other
// (one a prefix of another, the same codes in another order, the empty key) and across its
// growth, entry numbers included: a mix-up would let the search skip a position it never searched.
TEST(StateTableTest, ActsAsAMapThroughGrowth) {
    StateTable table;
    std::map<Key, int> model;
    std::mt19937_64 rng(3);
    const auto randomKey = [&] {
        Key k(rng() % 7);
        for (auto& code : k) code = static_cast<std::uint16_t>(rng() % 5);  // many near-twins
        return k;
    };
    EXPECT_EQ(table.find(Key{}), nullptr);
    for (int step = 0; step < 20000; ++step) {
        const Key k = randomKey();
        const int* found = table.find(k);
        const auto it = model.find(k);
        ASSERT_EQ(found != nullptr, it != model.end()) << "step " << step;
        if (found != nullptr) {
            ASSERT_EQ(*found, it->second) << "step " << step;
        }
        if (rng() % 2 == 0) {
            bool fresh = false;
            const std::uint32_t entry = table.intern(k, -step, fresh);
            ASSERT_EQ(fresh, it == model.end()) << "step " << step;
            // A new key starts with the number given; an old one keeps its own.
            ASSERT_EQ(table.value(entry), fresh ? -step : it->second) << "step " << step;
            table.value(entry) = step;
            model[k] = step;
        }
    }
    EXPECT_EQ(table.size(), model.size());
    // Long keys, thousands of them, force several doublings.
    for (int n = 0; n < 5000; ++n) {
        Key k(12);
        for (auto& code : k) code = static_cast<std::uint16_t>(rng() % 625);
        bool fresh = false;
        table.value(table.intern(k, n, fresh)) = n;
        model[k] = n;
    }
    for (const auto& [k, v] : model) {
        const int* found = table.find(k);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, v);
    }
    EXPECT_EQ(table.size(), model.size());
}

}  // namespace
}  // namespace levels
