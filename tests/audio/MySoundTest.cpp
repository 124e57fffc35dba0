/*
 * Checks how MySound chooses, replaces, pauses and resumes music, with a recording player standing
 * in for the audio engine. Each test drives MySound or the GameData switches, then compares the
 * recorded calls, either as one ordered list or filtered by kind with only(). MySound is reached
 * through static calls, so the fixture installs a new recorder and runs initSound again before
 * each test, and detaches the recorder afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "audio/MySound.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

namespace {

namespace fs = std::filesystem;
using Call = RecordingSoundPlayer::Call;
constexpr int kNone = SoundPlayer::kInvalidAudioId;

class MySoundTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tl_sound_" + std::to_string(::getpid()));
        // A folder left behind under the same process id would feed old settings into initData.
        fs::remove_all(folder_);
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        player_ = std::make_shared<RecordingSoundPlayer>();
        MySound::setPlayer(player_);
        MySound::initSound();
        // Drops the init and preload calls, so that a test can compare the whole list with just
        // what it caused itself.
        player_->calls.clear();
    }
    void TearDown() override {
        MySound::setPlayer(nullptr);
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
    }

    fs::path folder_;                               // the data folder
    std::shared_ptr<RecordingSoundPlayer> player_;  // the audio engine
};

TEST_F(MySoundTest, InitPreloadsTheTenFilesInOrder) {
    // The fixture's recorder has already been cleared, so a second one is needed to see the
    // start-up calls.
    auto fresh = std::make_shared<RecordingSoundPlayer>();
    MySound::setPlayer(fresh);
    MySound::initSound();
    std::vector<std::string> preloaded;
    for (const Call& call : fresh->only("preload")) preloaded.push_back(call.file);
    EXPECT_EQ(fresh->calls.front().op, "init");
    EXPECT_EQ(preloaded, (std::vector<std::string>{
                             "sound/effect/button.wav", "sound/effect/finish.wav",
                             "sound/effect/touchend_correct.wav", "sound/effect/change_line.wav",
                             "sound/effect/unlock.wav", "sound/effect/get_coins.wav",
                             "sound/effect/small_box.wav", "sound/bgm/bgm_menu.mp3",
                             "sound/bgm/bgm_gaming_1.mp3", "sound/bgm/bgm_gaming_2.mp3"}));
    EXPECT_EQ(MySound::getAudioId(), kNone);
    // The gaming track number starts at 1 even though nothing is playing yet.
    EXPECT_EQ(MySound::getBgmNum(), 1);
}

TEST_F(MySoundTest, EachSwitchSilencesOnlyItsOwnKind) {
    GameData::setIsEffect(false);
    MySound::playBgm(0);
    MySound::playEffect("sound/effect/button.wav");
    EXPECT_EQ(player_->only("play"),
              (std::vector<Call>{{"play", "sound/bgm/bgm_menu.mp3", 1, 1.0f}}));

    GameData::setIsEffect(true);
    GameData::setIsBgm(false);
    // Empties the list but not the recorder's count of ids. The next play gets id 2: the menu
    // track used 1, and the silenced button effect never reached the player.
    player_->calls.clear();
    MySound::playEffect("sound/effect/finish.wav");
    MySound::playBgm(1);
    EXPECT_EQ(player_->only("play"),
              (std::vector<Call>{{"play", "sound/effect/finish.wav", 2, 1.0f}}));
}

TEST_F(MySoundTest, MenuTrackRestartsAndLoopsQuietly) {
    MySound::playBgm(0);
    MySound::playBgm(0);
    // The old track is stopped before its successor starts, so the two never sound together. Loop
    // and volume come after play because they need the id that play returned.
    EXPECT_EQ(player_->calls, (std::vector<Call>{
                                  {"play", "sound/bgm/bgm_menu.mp3", 1, 1.0f},
                                  {"loop", "", 1, 1.0f},
                                  {"volume", "", 1, 0.1f},
                                  {"stop", "", 1, 0},
                                  {"play", "sound/bgm/bgm_menu.mp3", 2, 1.0f},
                                  {"loop", "", 2, 1.0f},
                                  {"volume", "", 2, 0.1f},
                              }));
    // A looping track does not end by itself, so there is no end to listen for.
    EXPECT_TRUE(player_->only("finishCallback").empty());
    EXPECT_EQ(MySound::getBgmNum(), 1) << "the menu track does not count as a gaming track";
}

TEST_F(MySoundTest, GamingTracksHandOverWhenOneEnds) {
    MySound::playBgm(1);
    const int first = MySound::getAudioId();
    // Plays the part of the engine reporting the end of a track. MySound starts the next one
    // inside that report, which is why the id read right after it is already the new one; the
    // numbers go 1, 2, 1.
    player_->finish(first);
    const int second = MySound::getAudioId();
    EXPECT_NE(second, first);
    EXPECT_EQ(player_->files[second], "sound/bgm/bgm_gaming_2.mp3");
    EXPECT_EQ(MySound::getBgmNum(), 2);
    player_->finish(second);
    EXPECT_EQ(player_->files[MySound::getAudioId()], "sound/bgm/bgm_gaming_1.mp3");
    // Volume belongs to an audio id, so each track that takes over has to be turned down again.
    EXPECT_EQ(player_->only("volume"),
              (std::vector<Call>{{"volume", "", first, 0.1f},
                                 {"volume", "", second, 0.1f},
                                 {"volume", "", MySound::getAudioId(), 0.1f}}));
    // A track that ran to its end needs no stop call.
    EXPECT_TRUE(player_->only("stop").empty());
}

// While the switch is off the paused track stays current, and requests for other tracks neither
// replace nor stop it. The whole sequence therefore comes down to one play, one pause and one
// resume.
TEST_F(MySoundTest, TrackPausedBySwitchResumesAcrossSceneChanges) {
    MySound::playBgm(2);
    const int track = MySound::getAudioId();
    GameData::setIsBgm(false);  // in a level
    MySound::playBgm(0);        // back to the menus
    MySound::playBgm(1);        // into another level
    // Neither call may reach the player here: a resume on returning from the background would
    // sound music that the player has switched off.
    MySound::pauseBgm();        // the application goes to the background and back
    MySound::resumeBgm();
    GameData::setIsBgm(true);
    EXPECT_EQ(MySound::getAudioId(), track);
    EXPECT_EQ(player_->only("play").size(), 1u);
    EXPECT_EQ(player_->only("pause"), (std::vector<Call>{{"pause", "", track, 0}}));
    EXPECT_EQ(player_->only("resume"), (std::vector<Call>{{"resume", "", track, 0}}));
}

TEST_F(MySoundTest, UnknownTrackStopsTheMusicAndPlaysNothing) {
    MySound::playBgm(1);
    const int track = MySound::getAudioId();
    // The running track is stopped although nothing can replace it, and the number asked for is
    // still remembered as 5.
    MySound::playBgm(5);
    EXPECT_EQ(MySound::getAudioId(), kNone);
    EXPECT_EQ(player_->only("stop"), (std::vector<Call>{{"stop", "", track, 0}}));
    EXPECT_EQ(player_->only("play").size(), 1u);
    EXPECT_EQ(MySound::getBgmNum(), 5);
    MySound::pauseBgm();  // nothing is current
    EXPECT_TRUE(player_->only("pause").empty());
}

TEST_F(MySoundTest, SwitchingMusicOnWithoutATrackPicksAGamingTrackFromTheSeededSource) {
    struct Case {
        long draw;  // an lrand48 value
        int track;  // the gaming track it picks
    };
    // Single-precision values just below 2^30 lie 64 apart. So 2^30 - 65 becomes 2^30 - 64, still
    // under half of 2^31, and gives track 1, while 2^30 - 1 becomes 2^30, exactly half, and gives
    // track 2. The largest draw becomes 2^31 itself and has to be held at 2.
    const Case cases[] = {
        {0, 1},
        {(1L << 30) - 65, 1},
        {(1L << 30) - 1, 2},  // rounds to 0.5 in single precision
        {(1L << 31) - 1, 2},  // rounds to 1.0: would be a track 3
    };
    for (const Case& c : cases) EXPECT_EQ(MySound::gamingTrackFor(c.draw), c.track) << c.draw;

    GameData::setIsBgm(false);
    // Seeded just before the switch goes on, so that MySound's pick is the first draw. The second
    // generator repeats that draw from the same seed; another draw in between would put the two
    // out of step.
    engine::Random::shared().seed(1234);
    engine::Random same(1234);
    GameData::setIsBgm(true);
    const int expected = MySound::gamingTrackFor(same.nextLong());
    EXPECT_EQ(MySound::getBgmNum(), expected);
    EXPECT_EQ(player_->files[MySound::getAudioId()],
              expected == 1 ? "sound/bgm/bgm_gaming_1.mp3" : "sound/bgm/bgm_gaming_2.mp3");
}

TEST_F(MySoundTest, AFailedStartLeavesNoCurrentTrack) {
    // With no valid id there is nothing to attach a finish callback or a volume to, so neither
    // call may follow the failed play.
    player_->failPlays = true;
    MySound::playBgm(1);
    EXPECT_EQ(MySound::getAudioId(), kNone);
    EXPECT_TRUE(player_->only("finishCallback").empty());
    EXPECT_TRUE(player_->only("volume").empty());
}

}  // namespace
