#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tl_store_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "store.txt";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes a store with the given gold value through the class itself.
    void writeGold(int gold) {
        KeyValueStore store(file_);
        store.setInt("gold", gold);
        store.setBool("is_bgm", false);
        ASSERT_TRUE(store.flush());
    }

    fs::path folder_;  // this test's data folder
    fs::path file_;    // the store file inside it
};

TEST_F(KeyValueStoreTest, FirstRunReadsDefaultsAndWritesNothing) {
    testing::internal::CaptureStderr();
    KeyValueStore store(file_);
    EXPECT_EQ(store.source(), KeyValueStore::Source::None);
    EXPECT_EQ(store.getInt("gold", 100), 100);
    EXPECT_TRUE(store.getBool("is_bgm", true));
    EXPECT_TRUE(store.flush());  // nothing changed: nothing to write
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(KeyValueStoreTest, ValuesComeBackTypedAfterReopening) {
    {
        KeyValueStore store(file_);
        store.setInt("gold", -7);
        store.setInt("big", 2147483647);
        store.setBool("is_share", true);
        ASSERT_TRUE(store.flush());
    }
    const KeyValueStore store(file_);
    EXPECT_EQ(store.source(), KeyValueStore::Source::Main);
    EXPECT_EQ(store.getInt("gold", 0), -7);
    EXPECT_EQ(store.getInt("big", 0), 2147483647);
    EXPECT_TRUE(store.getBool("is_share", false));
    // A key read as the other type is absent for that type.
    EXPECT_EQ(store.getInt("is_share", 5), 5);
    EXPECT_FALSE(store.getBool("gold", false));
    EXPECT_FALSE(store.contains("missing"));
}

// The player's progress must survive the process being killed the moment a flush returns.
TEST_F(KeyValueStoreTest, FlushedValueSurvivesKillRightAfterTheFlush) {
    for (int round = 1; round <= 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store(file_);
            store.setInt("gold", 1000 + round);
            store.setBool("round_" + std::to_string(round), true);
            if (!store.flush()) ::_exit(3);
            ::raise(SIGKILL);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const KeyValueStore store(file_);
        EXPECT_EQ(store.source(), KeyValueStore::Source::Main);
        EXPECT_EQ(store.getInt("gold", 0), 1000 + round);
        for (int seen = 1; seen <= round; ++seen)
            EXPECT_TRUE(store.getBool("round_" + std::to_string(seen), false));
    }
}

// A store cut short or overwritten starts with defaults, says so once, and the next flush
// writes a store that reads back whole.
TEST_F(KeyValueStoreTest, DamagedStoreStartsWithDefaultsAndOneMessage) {
    writeGold(555);
    const std::string good = readAll(file_);
    struct Case {
        const char* what;  // the damage
        std::string text;  // the damaged file
    };
    std::string flipped = good;
    flipped[flipped.find("555")] = '9';
    const Case cases[] = {
        {"empty", ""},
        {"cut after the header", good.substr(0, good.find('\n') + 1)},
        {"cut inside the end line", good.substr(0, good.size() - 3)},
        {"cut before the final newline", good.substr(0, good.size() - 1)},
        {"one digit changed", flipped},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0 garbage", 20)},
        {"another program's file", "gold=100\nis_bgm=true\n"},
    };
    for (const Case& c : cases) {
        fs::remove(file_.string() + ".bak");
        writeAll(file_, c.text);
        testing::internal::CaptureStderr();
        {
            KeyValueStore store(file_);
            EXPECT_EQ(store.source(), KeyValueStore::Source::Defaults) << c.what;
            EXPECT_EQ(store.getInt("gold", 100), 100) << c.what;
            EXPECT_TRUE(store.getBool("is_bgm", true)) << c.what;
            store.setInt("gold", 120);
            EXPECT_TRUE(store.flush()) << c.what;
            store.setInt("gold", 130);
            EXPECT_TRUE(store.flush()) << c.what;
        }
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(messages), 1) << c.what << ":\n" << messages;
        EXPECT_NE(messages.find(file_.string()), std::string::npos) << messages;
        EXPECT_NE(messages.find("default values"), std::string::npos) << messages;
        const KeyValueStore reread(file_);
        EXPECT_EQ(reread.source(), KeyValueStore::Source::Main) << c.what;
        EXPECT_EQ(reread.getInt("gold", 0), 130) << c.what;
    }
}

// The backup is the previous good store. A damaged store falls back on it, and it is not
// overwritten until a store known to be whole exists again.
TEST_F(KeyValueStoreTest, DamagedStoreFallsBackOnTheBackupWithoutOverwritingIt) {
    writeGold(111);
    writeGold(222);  // the store holds 222, the backup the previous good store, 111
    const fs::path backup = file_.string() + ".bak";
    ASSERT_EQ(KeyValueStore(backup).getInt("gold", 0), 111);

    writeAll(file_, readAll(file_).substr(0, 20));
    const std::string backupBefore = readAll(backup);
    testing::internal::CaptureStderr();
    KeyValueStore store(file_);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.source(), KeyValueStore::Source::Backup);
    EXPECT_EQ(store.getInt("gold", 0), 111);
    EXPECT_FALSE(store.getBool("is_bgm", true));
    EXPECT_EQ(countLines(messages), 1) << messages;
    EXPECT_NE(messages.find("backup"), std::string::npos) << messages;

    store.setInt("gold", 333);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readAll(backup), backupBefore) << "the backup was replaced by a damaged store";
    EXPECT_TRUE(fs::exists(file_.string() + ".damaged"));
    EXPECT_EQ(KeyValueStore(file_).getInt("gold", 0), 333);

    // Now the store is whole again, the next flush makes it the backup.
    store.setInt("gold", 444);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(backup).getInt("gold", 0), 333);
    EXPECT_EQ(KeyValueStore(file_).getInt("gold", 0), 444);
}

TEST_F(KeyValueStoreTest, MissingStoreIsRestoredFromTheBackup) {
    writeGold(111);
    writeGold(222);
    fs::remove(file_);
    testing::internal::CaptureStderr();
    const KeyValueStore store(file_);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(store.source(), KeyValueStore::Source::Backup);
    EXPECT_EQ(store.getInt("gold", 0), 111);
}

TEST_F(KeyValueStoreTest, DamagedStoreAndBackupGiveDefaultsAndOneMessage) {
    writeGold(111);
    writeGold(222);
    writeAll(file_, "junk");
    writeAll(file_.string() + ".bak", "junk too");
    testing::internal::CaptureStderr();
    const KeyValueStore store(file_);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.source(), KeyValueStore::Source::Defaults);
    EXPECT_EQ(countLines(messages), 1) << messages;
    EXPECT_NE(messages.find("backup"), std::string::npos) << messages;
}

// Root ignores permissions, so the unwritable folder is one that cannot exist: its parent is a
// plain file.
TEST_F(KeyValueStoreTest, UnwritableStoreKeepsValuesInMemoryAndReportsOnce) {
    writeAll(folder_ / "plain", "x");
    KeyValueStore store(folder_ / "plain" / "sub" / "store.txt");
    testing::internal::CaptureStderr();
    store.setInt("gold", 5);
    EXPECT_FALSE(store.flush());
    store.setInt("gold", 6);
    EXPECT_FALSE(store.flush());
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(messages), 1) << messages;
    EXPECT_NE(messages.find("cannot be written"), std::string::npos) << messages;
    EXPECT_EQ(store.getInt("gold", 0), 6);
}

}  // namespace
