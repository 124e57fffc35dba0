#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/C.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"

namespace {

TEST(C, BackgroundScaleFollowsTheScreenShape) {
    const struct {
        float width, height, scale;
    } cases[] = {
        {1080, 1920, 1920.0f / 2048.0f},  // 9:16 fills the height: 0.9375
        {1440, 1920, 1440.0f / 1536.0f},  // exactly 3:4 is not taller than 4:3: fills the width
        {1536, 1920, 1.0f},               // wider than 3:4 fills the width
        {887, 1920, 1920.0f / 2048.0f},   // a tall phone fills the height
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(C::backgroundScale({c.width, c.height}), c.scale) << c.width;
}

TEST(C, FreeLevelsPerMode) {
    EXPECT_EQ(C::getFreeLevel(1), 82);
    EXPECT_EQ(C::getFreeLevel(2), 20);
    EXPECT_EQ(C::getFreeLevel(3), 20);
    EXPECT_EQ(C::getFreeLevel(0), 1);
    EXPECT_EQ(C::getFreeLevel(4), 1);
}

class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// initC picks the dictionary by the device language: only Chinese (code 1) reads the Chinese
// file; any other language, a Chinese variant the platform does not report as 1 included,
// reads the English one.
TEST(C, InitLoadsTheDictionaryOfTheDeviceLanguage) {
    const auto root = testsupport::tempDir() / "c-test";
    std::filesystem::create_directories(root / "text");
    auto write = [&](const char* file, const char* text) {
        std::ofstream(root / file) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                   << "<key>start</key><string>" << text << "</string>"
                                   << "</dict></plist>";
    };
    write("text/text_en.xml", "Start");
    write("text/text_zh_CN.xml", "开始");
    engine::FileUtils::setAssetRoot(root);
    engine::Director::getInstance().setFrameSize(540, 960);

    TestApp app;
    const struct {
        engine::Language language;
        const char* start;
    } cases[] = {
        {engine::Language::Chinese, "开始"},
        {engine::Language::English, "Start"},
        {engine::Language::Other, "Start"},
    };
    for (const auto& c : cases) {
        app.setCurrentLanguage(c.language);
        C::initC();
        EXPECT_EQ(C::getStringFromDictionary("start"), c.start);
        EXPECT_EQ(C::getStringFromDictionary("no_such_key"), "");
    }
    EXPECT_FLOAT_EQ(C::getSize().height, 1920.0f);
    EXPECT_FLOAT_EQ(C::getSize().width, 1080.0f);
    EXPECT_FLOAT_EQ(C::getTouchLineMaxDis(), 70.0f);
    EXPECT_FLOAT_EQ(C::getTouchPointMaxDis(), 84.0f);
    EXPECT_FLOAT_EQ(C::getCheckRightMaxDis(), 10.0f);
    engine::Director::getInstance().reset();
}

}  // namespace
