#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/AssetCatalog.h"
#include "audio/EngineSoundPlayer.h"
#include "audio/MySound.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "state/GameData.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;

// MySound on the real audio engine (the dummy driver in tests) with the built sound files.
class EngineSoundPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("TANGLOOM_ASSETS");
        ASSERT_NE(assets, nullptr) << "TANGLOOM_ASSETS names the built asset tree";
        previousRoot_ = engine::FileUtils::assetRoot();
        engine::FileUtils::setAssetRoot(assets);
        ASSERT_TRUE(engine::FileUtils::fileExists("sound/bgm/bgm_menu.mp3"))
            << "no built sound files under " << assets;
        // The process id keeps test processes that run side by side out of each other's data.
        folder_ = fs::temp_directory_path() / ("tl_engine_sound_" + std::to_string(::getpid()));
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        MySound::setPlayer(std::make_shared<EngineSoundPlayer>());
        MySound::initSound();
    }
    void TearDown() override {
        AudioEngine::end();
        MySound::setPlayer(nullptr);
        engine::FileUtils::setAssetRoot(previousRoot_);
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
    }
    fs::path previousRoot_;  // restored afterwards
    fs::path folder_;        // the data folder
};

TEST_F(EngineSoundPlayerTest, MusicPlaysLoopsQuietlyAndFollowsTheSwitch) {
    if (!AudioEngine::lazyInit()) GTEST_SKIP() << "no audio device, not even the dummy one";
    MySound::playBgm(0);
    const int menu = MySound::getAudioId();
    ASSERT_NE(menu, AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getState(menu), AudioEngine::State::Playing);
    EXPECT_TRUE(AudioEngine::isLoop(menu));
    EXPECT_NEAR(AudioEngine::getVolume(menu), 0.1f, 1e-3f);

    // The switch pauses the track instead of stopping it, so the same id can be asked again and
    // plays on afterwards.
    GameData::setIsBgm(false);
    EXPECT_EQ(AudioEngine::getState(menu), AudioEngine::State::Paused);
    GameData::setIsBgm(true);
    EXPECT_EQ(AudioEngine::getState(menu), AudioEngine::State::Playing);

    MySound::playBgm(1);
    const int gaming = MySound::getAudioId();
    ASSERT_NE(gaming, AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getState(menu), AudioEngine::State::Unknown) << "the menu track stopped";
    // A gaming track plays once, since its end is what brings on the other gaming track.
    EXPECT_FALSE(AudioEngine::isLoop(gaming));
    EXPECT_NEAR(AudioEngine::getVolume(gaming), 0.1f, 1e-3f);

    // One effect with the switch on and one with it off; neither has an expectation, they only
    // have to run through on the real engine.
    MySound::playEffect("sound/effect/button.wav");
    GameData::setIsEffect(false);
    MySound::playEffect("sound/effect/button.wav");
}

// Every effect the game asks for by its name is found in the tree and plays on a channel of its
// own, over the music, as effects must: none is taken for a music track, which would stop the
// current one.
TEST_F(EngineSoundPlayerTest, EveryEffectPlaysOverTheMusicByTheGamesName) {
    if (!AudioEngine::lazyInit()) GTEST_SKIP() << "no audio device, not even the dummy one";
    MySound::playBgm(0);
    const int menu = MySound::getAudioId();
    ASSERT_NE(menu, AudioEngine::kInvalidId);
    EngineSoundPlayer player;
    for (std::string_view effect : AssetCatalog::kEffects) {
        const int id = player.play(effect, false, 1.0f);
        EXPECT_NE(id, AudioEngine::kInvalidId) << effect;
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Playing) << effect;
        EXPECT_EQ(AudioEngine::getState(menu), AudioEngine::State::Playing)
            << effect << " stopped the music";
    }
}

}  // namespace
