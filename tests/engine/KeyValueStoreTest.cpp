#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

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

    // Opens a store that must start from the defaults, saves gold 120 then 130, and returns
    // what was reported meanwhile.
    std::string startFromDefaultsAndSaveTwice(const char* what) {
        testing::internal::CaptureStderr();
        {
            KeyValueStore store(file_);
            EXPECT_EQ(store.source(), KeyValueStore::Source::Defaults) << what;
            EXPECT_EQ(store.getInt("gold", 100), 100) << what;
            EXPECT_TRUE(store.getBool("is_bgm", true)) << what;
            store.setInt("gold", 120);
            EXPECT_TRUE(store.flush()) << what;
            store.setInt("gold", 130);
            EXPECT_TRUE(store.flush()) << what;
        }
        return testing::internal::GetCapturedStderr();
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
        const std::string messages = startFromDefaultsAndSaveTwice(c.what);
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

namespace {

// What stands at the store's name when it is not a file the store can read. None of them may
// hang the start, be moved aside or be overwritten: the player's progress may be behind it.
struct UnreadableCase {
    const char* what;                                // what stands there
    std::function<void(const fs::path&)> make;       // puts it at the store's name
    std::function<std::string(const fs::path&)> id;  // what must still be there afterwards
};

std::string linkTarget(const fs::path& file) {
    return fs::read_symlink(file).string();
}

std::vector<UnreadableCase> unreadableCases() {
    std::vector<UnreadableCase> cases = {
        {"a link to itself", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         linkTarget},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         linkTarget},
        {"a link to /dev/urandom", [](const fs::path& f) { fs::create_symlink("/dev/urandom", f); },
         linkTarget},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         [](const fs::path& f) { return std::to_string(fs::is_fifo(f)); }},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directories(f);
             writeAll(f / "inside", "x");
         },
         [](const fs::path& f) { return readAll(f / "inside"); }},
        {"a file of 64 MiB",
         [](const fs::path& f) { fs::resize_file((writeAll(f, "x"), f), 64 << 20); },
         [](const fs::path& f) { return std::to_string(fs::file_size(f)); }},
    };
    // Root reads through any permission, so only others can see an unreadable mode take effect.
    if (::geteuid() != 0) {
        cases.push_back({"a file nobody may read",
                         [](const fs::path& f) {
                             writeAll(f, "tangloom-store 1\n");
                             fs::permissions(f, fs::perms::none);
                         },
                         [](const fs::path& f) { return std::to_string(fs::file_size(f)); }});
    }
    return cases;
}

}  // namespace

// A store that cannot be read is not a damaged store: it is never moved aside or overwritten.
// The run's progress goes into the backup, which the next start reads while the store stays
// unreadable.
TEST_F(KeyValueStoreTest, StoreThatCannotBeReadIsLeftAloneAndTheRunIsKeptInTheBackup) {
    for (const UnreadableCase& c : unreadableCases()) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        c.make(file_);
        const std::string before = c.id(file_);
        const std::string messages = startFromDefaultsAndSaveTwice(c.what);
        EXPECT_EQ(countLines(messages), 1) << c.what << ":\n" << messages;
        EXPECT_NE(messages.find(file_.string()), std::string::npos) << messages;
        EXPECT_NE(messages.find("cannot be read"), std::string::npos) << messages;
        EXPECT_EQ(c.id(file_), before) << c.what << " was changed";
        EXPECT_FALSE(fs::exists(file_.string() + ".damaged")) << c.what;

        testing::internal::CaptureStderr();
        const KeyValueStore reread(file_);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(reread.source(), KeyValueStore::Source::Backup) << c.what;
        EXPECT_EQ(reread.getInt("gold", 0), 130) << c.what;
    }
}

// Once the store can be read again, it is the store again, with the progress it always held.
TEST_F(KeyValueStoreTest, StoreReadableAgainIsUsedAgain) {
    writeGold(777);
    const fs::path aside = folder_ / "aside";
    fs::rename(file_, aside);
    fs::create_symlink(file_.filename(), file_);  // a link to itself: cannot be opened
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(file_);
        store.setInt("gold", 5);
        ASSERT_TRUE(store.flush());
    }
    testing::internal::GetCapturedStderr();
    fs::remove(file_);
    fs::rename(aside, file_);
    const KeyValueStore store(file_);
    EXPECT_EQ(store.source(), KeyValueStore::Source::Main);
    EXPECT_EQ(store.getInt("gold", 0), 777);
}

// Whatever is in the way of the backup, the store itself is still written.
TEST_F(KeyValueStoreTest, BackupInTheWayNeverBlocksTheStore) {
    const std::vector<std::pair<const char*, std::string>> obstacles = {
        {"a folder where the backup goes", ".bak"},
        {"a folder where the backup's next copy goes", ".bak.tmp"},
    };
    for (const auto& [what, suffix] : obstacles) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeGold(111);
        fs::create_directories(file_.string() + suffix + "/inside");
        testing::internal::CaptureStderr();
        {
            KeyValueStore store(file_);
            for (int gold = 200; gold < 220; ++gold) {
                store.setInt("gold", gold);
                EXPECT_TRUE(store.flush()) << what;
            }
        }
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_LE(countLines(messages), 1) << what << ":\n" << messages;
        const KeyValueStore reread(file_);
        EXPECT_EQ(reread.source(), KeyValueStore::Source::Main) << what;
        EXPECT_EQ(reread.getInt("gold", 0), 219) << what;
    }
}

// A flush is durable with two syncs: the new file's contents, then the folder that names it.
TEST_F(KeyValueStoreTest, FlushSyncsTheNewFileAndTheFolderOnly) {
    writeGold(111);
    KeyValueStore store(file_);
    for (int gold = 1; gold <= 3; ++gold) {
        const std::uint64_t before = store.syncCount();
        store.setInt("gold", gold);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.syncCount() - before, 2u);
    }
    EXPECT_EQ(KeyValueStore(file_.string() + ".bak").getInt("gold", 0), 2);
}

// Killed at any moment of a flush, the store reads back with every flush that had returned.
TEST_F(KeyValueStoreTest, KillDuringAFlushLosesNothingThatWasFlushed) {
    std::mt19937 random(20261224);
    for (int trial = 0; trial < 40; ++trial) {
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            KeyValueStore store(file_);
            for (int gold = store.getInt("gold", 0) + 1;; ++gold) {
                store.setInt("gold", gold);
                if (!store.flush()) ::_exit(3);
                if (::write(acks[1], &gold, sizeof gold) != sizeof gold) ::_exit(4);
            }
        }
        ::close(acks[1]);
        // Killed after a random number of acknowledged flushes: the next one is under way.
        const int wanted = 1 + static_cast<int>(random() % 4);
        int acknowledged = -1;
        for (int i = 0; i < wanted; ++i)
            ASSERT_EQ(::read(acks[0], &acknowledged, sizeof acknowledged),
                      static_cast<ssize_t>(sizeof acknowledged));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(acks[0]);
        testing::internal::CaptureStderr();
        const KeyValueStore store(file_);
        testing::internal::GetCapturedStderr();
        ASSERT_NE(store.source(), KeyValueStore::Source::Defaults) << "trial " << trial;
        ASSERT_GE(store.getInt("gold", 0), acknowledged) << "trial " << trial;
    }
}

namespace {

// A player who cannot read the store: as root, whom no permission stops, the sessions run as
// "nobody" in a child process, as a game started by another user would; otherwise as this user,
// whom mode 000 stops as well.
class StoreReadableAgainTest : public KeyValueStoreTest {
protected:
    static constexpr uid_t kNobody = 65534;

    void SetUp() override {
        KeyValueStoreTest::SetUp();
        // The other user writes the backup into the folder.
        if (::geteuid() == 0) fs::permissions(folder_, fs::perms::all);
    }

    static void denyReading(const fs::path& file) { fs::permissions(file, fs::perms::none); }
    static void allowReading(const fs::path& file) {
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    }

    // One run of the game on the store: what it read as gold, then saving `save` (0: nothing).
    struct Session {
        int gold = -1;                   // the gold it read
        KeyValueStore::Source source{};  // where from
        bool saved = false;              // the flush went through
    };
    Session play(int save) {
        int answer[2];
        EXPECT_EQ(::pipe(answer), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(answer[0]);
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
            KeyValueStore store(file_);
            Session seen{store.getInt("gold", 100), store.source(), true};
            if (save != 0) {
                store.setInt("gold", save);
                seen.saved = store.flush();
            }
            const bool sent = ::write(answer[1], &seen, sizeof seen) == sizeof seen;
            ::_exit(sent ? 0 : 4);
        }
        ::close(answer[1]);
        Session seen;
        EXPECT_EQ(::read(answer[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
        ::close(answer[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return seen;
    }
};

// Progress made while the store could not be read lives in the backup. Once the store can be
// read again, the newer of the two wins, whichever becomes readable first; nothing saved in
// between is lost, and a store written since the backup wins over it.
TEST_F(StoreReadableAgainTest, TheNewerOfStoreAndBackupWinsWhicheverIsReadableFirst) {
    using Source = KeyValueStore::Source;
    const fs::path backup = file_.string() + ".bak";

    // A store of an earlier run, then runs that cannot read it: from the defaults, then on.
    writeGold(777);
    denyReading(file_);
    testing::internal::CaptureStderr();
    Session run = play(120);
    EXPECT_EQ(run.source, Source::Defaults);
    EXPECT_TRUE(run.saved);
    run = play(130);
    EXPECT_EQ(run.source, Source::Backup);
    EXPECT_EQ(run.gold, 120);

    // The backup cannot be read either: nothing can be saved without replacing one of them.
    denyReading(backup);
    run = play(135);
    EXPECT_EQ(run.source, Source::Defaults);
    EXPECT_FALSE(run.saved) << "an unreadable copy was replaced";
    allowReading(backup);

    // The store can be read again: the backup is newer, and stays until the store holds it all.
    allowReading(file_);
    run = play(0);
    EXPECT_EQ(run.source, Source::Backup);
    EXPECT_EQ(run.gold, 130);
    run = play(140);
    EXPECT_EQ(run.gold, 130);
    run = play(0);
    EXPECT_EQ(run.source, Source::Main);
    EXPECT_EQ(run.gold, 140);

    // The other order: the backup stays unreadable while the store becomes readable. The store
    // is all there is; progress goes on in the store, and the backup is left as it is.
    denyReading(file_);
    run = play(150);  // into the backup, the store being unreadable
    denyReading(backup);
    allowReading(file_);
    run = play(0);
    EXPECT_EQ(run.source, Source::Main);
    EXPECT_EQ(run.gold, 140);
    allowReading(backup);
    run = play(0);
    EXPECT_EQ(run.gold, 150) << "the store has not changed since: the backup is newer";
    denyReading(backup);
    run = play(160);  // into the store, the backup left alone
    EXPECT_TRUE(run.saved);
    allowReading(backup);
    run = play(0);
    EXPECT_EQ(run.source, Source::Main) << "the store was written after the backup";
    EXPECT_EQ(run.gold, 160);
    testing::internal::GetCapturedStderr();
}

}  // namespace

namespace {

// What may stand at a name the store or the save folder's lock writes: never written through,
// never waited on, always replaced by a file of the game's own. Whatever a link points to is
// left as it was, and a folder's contents are kept aside.
struct InTheWay {
    const char* what;                                   // what stands there
    std::function<void(const fs::path&)> make;          // puts it at the name
    std::function<std::string(const fs::path&)> check;  // what must hold afterwards, "" if fine
};

std::vector<InTheWay> inTheWayCases(const fs::path& folder) {
    const fs::path file = folder / "mine.txt";
    const fs::path elsewhere = folder / "elsewhere";
    const auto fileKept = [file](const fs::path&) {
        return readAll(file) == "the player's own\n" ? "" : "the linked file was changed";
    };
    const auto folderKept = [elsewhere](const fs::path&) {
        return readAll(elsewhere / "inside") == "x" ? "" : "the linked folder was changed";
    };
    return {
        // A reader holds the FIFO open, so that an open for writing would not block but write
        // into it.
        {"a FIFO",
         [](const fs::path& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
             ASSERT_GE(::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), 0);
         },
         [](const fs::path&) { return std::string(); }},
        {"a link to a file",
         [file](const fs::path& at) {
             writeAll(file, "the player's own\n");
             fs::create_symlink(file, at);
         },
         fileKept},
        {"a link to a folder",
         [elsewhere](const fs::path& at) {
             fs::create_directories(elsewhere);
             writeAll(elsewhere / "inside", "x");
             fs::create_symlink(elsewhere, at);
         },
         folderKept},
        {"an empty folder", [](const fs::path& at) { fs::create_directories(at); },
         [](const fs::path&) { return std::string(); }},
        {"a folder with a file in it",
         [](const fs::path& at) {
             fs::create_directories(at);
             writeAll(at / "inside", "x");
         },
         [](const fs::path& at) {
             return readAll(at.string() + ".aside/inside") == "x" ? "" : "its contents were lost";
         }},
    };
}

TEST_F(KeyValueStoreTest, WhateverStandsAtTheNextStoresNameIsReplacedNeverWrittenThrough) {
    for (const InTheWay& c : inTheWayCases(folder_)) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeGold(111);
        const fs::path next = file_.string() + ".tmp";
        c.make(next);
        testing::internal::CaptureStderr();
        {
            KeyValueStore store(file_);
            store.setInt("gold", 222);
            EXPECT_TRUE(store.flush()) << c.what;
        }
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(messages, "") << c.what;
        EXPECT_EQ(c.check(next), "") << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_))) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(next))) << c.what;
        const KeyValueStore reread(file_);
        EXPECT_EQ(reread.source(), KeyValueStore::Source::Main) << c.what;
        EXPECT_EQ(reread.getInt("gold", 0), 222) << c.what;
    }
}

}  // namespace
