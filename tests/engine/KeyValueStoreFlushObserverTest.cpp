#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// What the observer saw: the store file's text at each call, so a test can tell that the
// values were already on disk when it was told.
std::vector<std::string> seen;

void recordFlush(const KeyValueStore& store) {
    std::ifstream in(store.file(), std::ios::binary);
    seen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class KeyValueStoreFlushObserverTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::tempDir() / "flush-observer";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        seen.clear();
        KeyValueStore::setFlushObserver(&recordFlush);
    }
    void TearDown() override {
        KeyValueStore::setFlushObserver(nullptr);
        fs::remove_all(folder_);
    }

    fs::path folder_;  // this test's data folder
};

TEST_F(KeyValueStoreFlushObserverTest, IsToldOnceForEachFlushThatWroteTheValues) {
    KeyValueStore store(folder_ / "store.txt");
    store.setInt("gold", 120);
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("gold"), std::string::npos) << "told before the values were written";

    EXPECT_TRUE(store.flush());  // nothing changed, nothing written
    EXPECT_EQ(seen.size(), 1u);

    store.setInt("gold", 130);
    ASSERT_TRUE(store.flush());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("130"), std::string::npos);
}

TEST_F(KeyValueStoreFlushObserverTest, IsNotToldWhenTheWriteFailed) {
    // The store's folder cannot be made: a plain file stands where it should be.
    std::ofstream(folder_ / "blocked") << "not a folder";
    KeyValueStore store(folder_ / "blocked" / "store.txt");
    store.setInt("gold", 120);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
