// The desktop host's save folder: one process owns it at a time, and a folder the player names
// must be writable, while the default one may not be (the game then plays on without saving).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/SaveFolderLock.h"

namespace {

namespace fs = std::filesystem;

class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tangloom-savefolder-" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        options_.headless = true;
        options_.fast = true;
        options_.save_dir = (root_ / "save").string();
    }
    void TearDown() override {
        engine::FileUtils::clearWritablePath();
        engine::Director::getInstance().reset();
        fs::remove_all(root_);
    }

    // prepare() of a new host, with what it printed.
    static bool prepare(DesktopHost& host, std::string& printed) {
        testing::internal::CaptureStderr();
        const bool ok = host.prepare();
        printed = testing::internal::GetCapturedStderr();
        return ok;
    }

    fs::path root_;
    HostOptions options_;
};

TEST_F(SaveFolder, ASecondHostOnTheSameFolderIsRefusedUntilTheFirstIsGone) {
    std::string printed;
    {
        DesktopHost first(options_);
        ASSERT_TRUE(prepare(first, printed)) << printed;
        DesktopHost second(options_);
        EXPECT_FALSE(prepare(second, printed));
        EXPECT_NE(printed.find("in use by another Tangloom"), std::string::npos) << printed;
        EXPECT_NE(printed.find(options_.save_dir), std::string::npos) << printed;
        EXPECT_NE(printed.find(std::to_string(::getpid())), std::string::npos) << printed;
        // Another folder is another owner.
        options_.save_dir = (root_ / "other").string();
        DesktopHost elsewhere(options_);
        EXPECT_TRUE(prepare(elsewhere, printed)) << printed;
        options_.save_dir = (root_ / "save").string();
    }
    DesktopHost later(options_);
    EXPECT_TRUE(prepare(later, printed)) << printed;
}

// The lock belongs to the process: a process killed while it owns the folder leaves it free.
TEST_F(SaveFolder, AKilledOwnerLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveFolderLock lock;
        std::string why;
        const char owned = lock.acquire(options_.save_dir, why) == SaveFolderLock::Result::Owned;
        if (::write(ready[1], &owned, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char owned = 0;
    ASSERT_EQ(::read(ready[0], &owned, 1), 1);
    ASSERT_TRUE(owned);
    SaveFolderLock mine;
    std::string why;
    EXPECT_EQ(mine.acquire(options_.save_dir, why), SaveFolderLock::Result::InUse);
    EXPECT_NE(why.find(std::to_string(child)), std::string::npos) << why;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(mine.acquire(options_.save_dir, why), SaveFolderLock::Result::Owned) << why;
    ::close(ready[0]);
    ::close(ready[1]);
}

// Root writes through any permission, so the unwritable folder is one that cannot exist: its
// parent is a plain file.
TEST_F(SaveFolder, AnUnwritableFolderIsAnErrorOnlyWhenThePlayerNamedIt) {
    std::ofstream(root_ / "plain") << "x";
    std::string printed;
    options_.save_dir = (root_ / "plain" / "save").string();
    {
        DesktopHost named(options_);
        EXPECT_FALSE(prepare(named, printed));
        EXPECT_NE(printed.find("--save-dir"), std::string::npos) << printed;
        EXPECT_NE(printed.find(options_.save_dir), std::string::npos) << printed;
    }
    options_.save_dir.clear();
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (root_ / "plain").c_str(), 1);
    DesktopHost byDefault(options_);
    const bool ok = prepare(byDefault, printed);
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_TRUE(ok) << printed;
    EXPECT_EQ(printed, "");
}

// Whatever stands at the lock's name that is not a lock file (a link to the player's file or
// folder, a FIFO, a folder) is no lock a game holds: it is replaced by the game's own file,
// never written through or waited on, and the folder is owned as usual.
TEST_F(SaveFolder, ALockNameThatIsNotAFileIsReplacedNeverWrittenThrough) {
    const fs::path save = root_ / "save";
    const fs::path lock = save / SaveFolderLock::kFileName;
    const fs::path mine = root_ / "mine.txt";
    const fs::path elsewhere = root_ / "elsewhere";
    const auto readAll = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* what;            // what stands at the lock's name
        std::function<void()> make;  // puts it there
        std::function<bool()> kept;  // what it pointed to or held is as it was
    };
    const std::vector<Case> cases = {
        {"a link to a file",
         [&] {
             std::ofstream(mine) << "the player's own\n";
             fs::create_symlink(mine, lock);
         },
         [&] { return readAll(mine) == "the player's own\n"; }},
        {"a link to a folder",
         [&] {
             fs::create_directories(elsewhere);
             std::ofstream(elsewhere / "inside") << "x";
             fs::create_symlink(elsewhere, lock);
         },
         [&] { return readAll(elsewhere / "inside") == "x" && !fs::exists(elsewhere / "x"); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, [] { return true; }},
        {"a folder",
         [&] {
             fs::create_directories(lock);
             std::ofstream(lock / "inside") << "x";
         },
         [&] { return readAll(lock.string() + ".aside/inside") == "x"; }},
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(save);
        c.make();
        std::string why;
        SaveFolderLock first;
        EXPECT_EQ(first.acquire(save, why), SaveFolderLock::Result::Owned) << c.what << ": " << why;
        EXPECT_TRUE(c.kept()) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock))) << c.what;
        EXPECT_EQ(readAll(lock), std::to_string(::getpid())) << c.what;
        SaveFolderLock second;
        EXPECT_EQ(second.acquire(save, why), SaveFolderLock::Result::InUse) << c.what;
    }
}

}  // namespace
