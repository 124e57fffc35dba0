// The natives act on unlocked game state, so off the engine's thread they are handed over to
// it: a phone's ad and share services answer on the app's UI thread.

#include <gtest/gtest.h>

#if defined(TANGLOOM_HAVE_JNI)

#include <filesystem>
#include <memory>
#include <thread>

#include "audio/MySound.h"
#include "engine/FileUtils.h"
#include "host/AppActivityNatives.h"
#include "host/EngineThread.h"
#include "state/GameData.h"
#include "support/DrivenDirector.h"
#include "support/RecordingSoundPlayer.h"

namespace {

namespace fs = std::filesystem;

class EngineThreadTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tl_engine_thread_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        player_ = std::make_shared<RecordingSoundPlayer>();
        MySound::setPlayer(player_);
        MySound::playBgm(2);
        player_->calls.clear();
        EngineThread::markCurrent();  // this thread runs the loop
    }
    void TearDown() override {
        EngineThread::clear();
        MySound::setPlayer(nullptr);
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
    }

    testsupport::DrivenDirector director_;          // the loop the answers wait for
    fs::path folder_;                               // the data folder
    std::shared_ptr<RecordingSoundPlayer> player_;  // the audio engine
};

TEST_F(EngineThreadTest, ANativeCalledOnAnotherThreadActsInTheEnginesNextFrame) {
    std::thread ui([] {
        Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess(nullptr, nullptr);
        Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm(nullptr, nullptr);
    });
    ui.join();
    EXPECT_FALSE(GameData::getIsShare()) << "nothing is touched off the engine's thread";
    EXPECT_TRUE(player_->only("pause").empty());
    director_.step();
    EXPECT_TRUE(GameData::getIsShare());
    EXPECT_EQ(GameData::getGold(), 100 + 200);
    EXPECT_EQ(player_->only("pause").size(), 1u);
}

TEST_F(EngineThreadTest, ANativeCalledOnTheEnginesThreadActsAtOnce) {
    Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess(nullptr, nullptr);
    Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm(nullptr, nullptr);
    EXPECT_TRUE(GameData::getIsShare());
    EXPECT_EQ(player_->only("pause").size(), 1u);
}

}  // namespace

#endif
