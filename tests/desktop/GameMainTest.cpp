// The runner's whole run through its real entry (runGame, the one the desktop's main() and the
// phone's SDL_main call): a failure the run meets is said, and said in the exit status, never
// turned into a success or into a death by signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventLog.h"
#include "engine/FileUtils.h"
#include "engine/StaticMethodBridge.h"
#include "host/desktop/GameMain.h"

namespace {

namespace fs = std::filesystem;

class GameMain : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("TANGLOOM_ASSETS");
        if (!assets || !fs::exists(fs::path(assets) / "data"))
            GTEST_SKIP() << "no asset tree built";
        assets_ = assets;
        folder_ = fs::temp_directory_path() /
                  ("tangloom-gamemain-" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        engine::EventLog::setObserver(nullptr, nullptr);
        engine::StaticMethodBridge::setPlatform(nullptr);
        engine::FileUtils::clearWritablePath();
        engine::Director::getInstance().reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // The runner's options for a headless run of normal level 3 saving in this test's folder.
    std::vector<std::string> levelThree(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--fast",     "--level",
                                         "1",          "3",          "--assets",
                                         assets_,      "--save-dir", (folder_ / "save").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    struct Run {
        int code = -1;       // the exit status
        std::string errors;  // what it printed on standard error
    };
    static Run run(const std::vector<std::string>& args) {
        Run result;
        testing::internal::CaptureStderr();
        result.code = runGame(args, HostBridge::DesktopStandIn);
        result.errors = testing::internal::GetCapturedStderr();
        return result;
    }

    static int countOf(const std::string& text, const std::string& part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::string assets_;  // the built asset tree
    fs::path folder_;     // this test's files
};

// A screenshot that cannot be written fails the run, with the file named.
TEST_F(GameMain, AShotThatCannotBeWrittenFailsTheRunWithAMessage) {
    const fs::path script = folder_ / "shots.txt";
    const fs::path good = folder_ / "good.png";
    std::ofstream(script) << "wait 0.1\nshot /dev/full\nwait 0.1\nshot " << good.string()
                          << "\nwait 0.1\nquit\n";
    const Run result = run(levelThree({"--script", script.string()}));
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.errors.find("/dev/full"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::exists(good)) << "the run stopped at the failed shot";
}

// An asset folder without the game's texts is no game to start: the run says what is missing
// and fails, on the ordinary start and on a direct start alike.
TEST_F(GameMain, AnAssetFolderWithoutTheTextsFailsTheStart) {
    for (const bool direct : {false, true}) {
        std::vector<std::string> args = {
            "--headless", "--fast", "--frames",   "120",
            "--assets",   "/",      "--save-dir", (folder_ / "save").string()};
        if (direct) args.insert(args.end(), {"--level", "1", "3"});
        const Run result = run(args);
        EXPECT_NE(result.code, 0) << (direct ? "direct start" : "ordinary start");
        EXPECT_NE(result.errors.find("text"), std::string::npos) << result.errors;
        engine::Director::getInstance().reset();
    }
}

// Under a file-size limit of 0 (ulimit -f 0) every write of a file fails. The run says once that
// the store cannot be written and plays on, as on a full disk; it is not killed by SIGXFSZ. It
// runs in a child process, where the limit is set, through the real entry.
TEST_F(GameMain, AFileSizeLimitIsAWriteErrorNotADeath) {
    int errors[2];
    ASSERT_EQ(::pipe(errors), 0);
    const std::vector<std::string> args = levelThree({"--autoplay", "--frames", "1500"});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Pipes are not files: what the run prints still arrives.
        ::dup2(errors[1], STDERR_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::close(errors[0]);
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(90);
        ::_exit(runGame(args, HostBridge::DesktopStandIn));
    }
    ::close(errors[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) break;
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(errors[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << printed;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;
    EXPECT_EQ(countOf(printed, "cannot be written"), 1) << printed;
    EXPECT_NE(printed.find("autoplay solved"), std::string::npos) << printed;
}

}  // namespace
