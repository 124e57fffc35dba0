// The application object's reaction to leaving for the background and coming back, away from
// the board: the frame loop stops and starts, and the current music track pauses and resumes.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "audio/MySound.h"
#include "engine/Director.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

namespace {

TEST(AppDelegate, LeavingAndReturningOnAMenuPausesAndResumesTheMusic) {
    auto sound = std::make_shared<RecordingSoundPlayer>();
    MySound::setPlayer(sound);
    GameData::setHaveMyGame(false);
    MySound::playBgm(0);
    const int menuTrack = MySound::getAudioId();
    ASSERT_NE(menuTrack, SoundPlayer::kInvalidAudioId);
    engine::Director& director = engine::Director::getInstance();
    director.startAnimation();
    {
        AppDelegate app;
        app.applicationDidEnterBackground();
        EXPECT_FALSE(director.isAnimating());
        ASSERT_EQ(sound->only("pause").size(), 1u);
        EXPECT_EQ(sound->only("pause")[0].id, menuTrack);
        EXPECT_TRUE(sound->only("resume").empty());

        app.applicationWillEnterForeground();
        EXPECT_TRUE(director.isAnimating());
        ASSERT_EQ(sound->only("resume").size(), 1u);
        EXPECT_EQ(sound->only("resume")[0].id, menuTrack);
    }
    MySound::setPlayer(nullptr);
    director.reset();
}

}  // namespace
