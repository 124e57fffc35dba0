// The natives act on unlocked game state, so off the engine's thread they are handed over to
// it: a phone's ad and share services answer on the app's UI thread.

#include <gtest/gtest.h>

#if defined(TANGLOOM_HAVE_JNI)

#include <thread>

#include "host/AnsweredGameState.h"
#include "host/AppActivityNatives.h"
#include "host/EngineThread.h"
#include "state/GameData.h"
#include "support/DrivenDirector.h"

namespace {

class EngineThreadTest : public testing::Test {
protected:
    void SetUp() override { EngineThread::markCurrent(); }  // this thread runs the loop
    void TearDown() override { EngineThread::clear(); }

    testsupport::DrivenDirector director_;  // the loop the answers wait for
    AnsweredGameState state_{"engine_thread"};
    RecordingSoundPlayer& sound() { return *state_.player; }
};

TEST_F(EngineThreadTest, ANativeCalledOnAnotherThreadActsInTheEnginesNextFrame) {
    std::thread ui([] {
        Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess(nullptr, nullptr);
        Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm(nullptr, nullptr);
    });
    ui.join();
    EXPECT_FALSE(GameData::getIsShare()) << "nothing is touched off the engine's thread";
    EXPECT_TRUE(sound().only("pause").empty());
    director_.step();
    EXPECT_TRUE(GameData::getIsShare());
    EXPECT_EQ(GameData::getGold(), 100 + 200);
    EXPECT_EQ(sound().only("pause").size(), 1u);
}

TEST_F(EngineThreadTest, ANativeCalledOnTheEnginesThreadActsAtOnce) {
    Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess(nullptr, nullptr);
    Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm(nullptr, nullptr);
    EXPECT_TRUE(GameData::getIsShare());
    EXPECT_EQ(sound().only("pause").size(), 1u);
}

}  // namespace

#endif
