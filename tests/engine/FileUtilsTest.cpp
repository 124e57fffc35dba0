/*
 * Tests how asset names become paths, how files are read under a size limit and where the writable
 * folder lies. Each test gets its own temporary asset root with one small file in it. The asset
 * root and the writable path are shared by the whole process, so TearDown puts the one back and
 * clears the other. Failed reads are checked by their message as well, since callers rely on it to
 * name the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test runs at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("tl_fileutils_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same name may have left behind.
        fs::remove_all(root_);
        fs::create_directories(root_ / "text");
        // The temporary stream closes at the end of this statement, so the text is on file before
        // a test reads it.
        std::ofstream(root_ / "text" / "a.xml") << "hello";
        previousRoot_ = engine::FileUtils::assetRoot();
        engine::FileUtils::setAssetRoot(root_);
    }
    void TearDown() override {
        engine::FileUtils::setAssetRoot(previousRoot_);
        engine::FileUtils::clearWritablePath();
        fs::remove_all(root_);
    }
    fs::path root_;          // the asset root of this test
    fs::path previousRoot_;  // restored afterwards
};

// A name with ".." is refused even where it would stay below the root, as in "text/../a.xml".
// Plain "." parts and doubled slashes are accepted and lead to the same normalised path.
TEST_F(FileUtilsTest, ResolvesOnlyNamesBelowTheRoot) {
    struct Case {
        std::string name;  // the asset name as a data file would give it
        bool accepted;     // whether it may be used
    };
    const Case cases[] = {
        {"text/a.xml", true},    {"./text/a.xml", true},
        {"text//a.xml", true},   {"", false},
        {"/etc/passwd", false},  {"../secret", false},
        {"text/../../x", false}, {"text/../a.xml", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto path = engine::FileUtils::resolveAsset(c.name, &error);
        EXPECT_EQ(path.has_value(), c.accepted) << "name \"" << c.name << "\"";
        if (!c.accepted) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
        if (path) {
            EXPECT_EQ(*path, root_ / "text" / "a.xml");
        }
    }
    // The explicit length keeps the zero byte inside the string. Without it the name would be just
    // "a", and the check for embedded zeros would go untested.
    EXPECT_FALSE(engine::FileUtils::resolveAsset(std::string("a\0b", 3)).has_value());
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndNamesTheMissingOne) {
    EXPECT_TRUE(engine::FileUtils::fileExists("text/a.xml"));
    EXPECT_FALSE(engine::FileUtils::fileExists("text"));  // a folder is no file
    EXPECT_FALSE(engine::FileUtils::fileExists("../text/a.xml"));
    EXPECT_EQ(engine::FileUtils::readAssetString("text/a.xml").value_or(""), "hello");
    EXPECT_EQ(engine::FileUtils::readAssetBytes("text/a.xml")
                  .value_or(std::vector<std::uint8_t>{})
                  .size(),
              5u);

    std::string error;
    EXPECT_FALSE(engine::FileUtils::readAssetString("text/missing.xml", &error));
    EXPECT_NE(error.find("text/missing.xml"), std::string::npos) << error;
    EXPECT_FALSE(engine::FileUtils::readString(root_ / "text", &error));
    // A folder gets a message of its own, distinct from that of a missing file.
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// A data file, an input script or a store may be replaced by anything: nothing but a regular file
// within the limit is read, and nothing blocks or fills the memory on the way.
TEST_F(FileUtilsTest, ReadsOnlyRegularFilesWithinTheLimit) {
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    const fs::path fifo = root_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The links lead to devices that never reach an end of file, so neither a read to the end nor
    // the reported size could be relied on.
    fs::create_symlink("/dev/zero", root_ / "zero");
    fs::create_symlink("/dev/urandom", root_ / "random");
    std::ofstream(root_ / "ten") << "0123456789";
    const struct {
        fs::path file;       // what is read
        std::size_t limit;   // the caller's limit
        const char* reason;  // what the error must say
    } cases[] = {
        {fifo, 1 << 20, "not a regular file"},
        {root_ / "zero", 1 << 20, "not a regular file"},
        {root_ / "random", 1 << 20, "not a regular file"},
        {root_ / "ten", 9, "larger than 9 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Starts with the opposite of the expected value, so the check passes only if the call
        // sets it. A file that exists but is refused must not count as absent.
        bool absent = true;
        EXPECT_FALSE(engine::FileUtils::readString(c.file, c.limit, &error, &absent)) << c.file;
        EXPECT_FALSE(absent) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    }
    std::string error;
    bool absent = false;
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_EQ(engine::FileUtils::readString(root_ / "ten", 10, &error, &absent).value_or(""),
              "0123456789");
    EXPECT_FALSE(engine::FileUtils::readString(root_ / "none", 10, &error, &absent));
    EXPECT_TRUE(absent);
}

TEST_F(FileUtilsTest, WritablePathFollowsOverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copies the value, because the pointer from getenv may no longer hold once the variable is
    // changed.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(engine::FileUtils::writablePath(), fs::path("/data/xdg/tangloom"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is ignored, as if it were not set, and the folder below HOME is
    // used.
    EXPECT_EQ(engine::FileUtils::writablePath(), fs::path("/home/player/.local/share/tangloom"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::FileUtils::writablePath(), fs::path("/home/player/.local/share/tangloom"));
    engine::FileUtils::setWritablePath("/tmp/saves");
    // An override is taken as it stands, with no application folder added to it.
    EXPECT_EQ(engine::FileUtils::writablePath(), fs::path("/tmp/saves"));

    // The variable is unset by this point, so it needs putting back only if it existed before.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
