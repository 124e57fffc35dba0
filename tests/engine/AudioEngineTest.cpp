/*
 * Exercises the static AudioEngine end to end with short WAV files written to a temporary
 * directory, plus music tracks where the build provides them. A test plays a path or asset name,
 * keeps the returned id, and uses it to attach a finish callback and query state. A sound's end
 * shows up in two steps: waitUntilSilent blocks until nothing is playing, then
 * Director::mainLoopStep delivers the callback on the calling thread. The engine outlives each
 * test, so the fixture silences it and drains pending notifications in between.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

using engine::AudioEngine;

// A 16-bit stereo 44.1 kHz WAV of the given length, a quiet square wave.
std::string writeWav(const std::string& name, int milliseconds) {
    const auto path = testsupport::tempDir() / name;
    // For example, 40 ms gives 44100 * 40 / 1000 = 1764 frames, or 7056 data bytes. The product is
    // 32-bit and wraps above 97391 ms.
    const std::uint32_t frames = 44100u * static_cast<std::uint32_t>(milliseconds) / 1000u;
    const std::uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    // Writes the value's bytes as they lie in memory, which gives WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: the 44-byte header less 8, plus the
    // samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(44100);
    // Bytes per second: 4 bytes per frame, two channels of 2 bytes each, which is also the block
    // size written next.
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 50 frames, so one period is 100 frames and the tone is 441 Hz.
        const std::int16_t s = (i / 50) % 2 == 0 ? 800 : -800;
        u16(static_cast<std::uint16_t>(s));
        u16(static_cast<std::uint16_t>(s));
    }
    // The stream's destructor flushes and closes the file on return, so a caller may play or
    // rename it at once.
    return path.string();
}

class AudioEngineTest : public ::testing::Test {
protected:
    // Runs before every test, so lazyInit is called again on an engine that is already open. A
    // skip here leaves out the test body, but gtest still runs TearDown.
    void SetUp() override {
        if (!AudioEngine::lazyInit()) {
            GTEST_SKIP() << "no audio device, not even the dummy one";
        }
    }
    // The device is closed once at the end, as the application does when it is destroyed.
    static void TearDownTestSuite() { AudioEngine::end(); }
    void TearDown() override {
        AudioEngine::stopAll();
        // Finish notifications posted by this test must not leak into the next.
        engine::Director::getInstance().mainLoopStep();
    }
};

TEST_F(AudioEngineTest, FinishCallbackArrivesOnTheMainThreadAfterTheSoundEnds) {
    const std::string blip = writeWav("blip.wav", 40);
    // Starts at a value no successful play returns, so the check before the main-loop step can
    // tell that the callback has not run.
    int finishedId = AudioEngine::kInvalidId;
    std::string finishedFile;
    std::thread::id calledOn;
    const int id = AudioEngine::play(blip, false, 0.5f);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    AudioEngine::setFinishCallback(id, [&](int which, const std::string& file) {
        finishedId = which;
        finishedFile = file;
        calledOn = std::this_thread::get_id();
    });
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Playing);
    ASSERT_TRUE(AudioEngine::waitUntilSilent(5000));
    // Ended on the audio thread; nothing has run here yet.
    EXPECT_EQ(finishedId, AudioEngine::kInvalidId);
    engine::Director::getInstance().mainLoopStep();
    EXPECT_EQ(finishedId, id);
    EXPECT_EQ(finishedFile, blip);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    // Once its finish is delivered, an id is forgotten and reads the same as one never issued.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Unknown);
}

TEST_F(AudioEngineTest, PauseResumeAndStopActOnTheSoundOfTheirIdOnly) {
    const std::string tone = writeWav("tone.wav", 200);
    // Both sounds loop, so neither can end by itself and every state change below comes from a
    // call.
    const int a = AudioEngine::play(tone, true);
    const int b = AudioEngine::play(tone, true);
    ASSERT_NE(a, AudioEngine::kInvalidId);
    ASSERT_NE(b, AudioEngine::kInvalidId);
    EXPECT_NE(a, b);  // effects overlap on their own channels
    bool finished = false;
    AudioEngine::setFinishCallback(a, [&](int, const std::string&) { finished = true; });

    AudioEngine::pause(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::State::Paused);
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::State::Playing);
    AudioEngine::resume(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::State::Playing);
    AudioEngine::setVolume(a, 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(a), 0.25f);
    EXPECT_TRUE(AudioEngine::isLoop(a));

    AudioEngine::stop(a);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::State::Unknown);
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::State::Playing);
    // A finish is only delivered by a step; without this one the check below would pass even if
    // stop had posted one.
    engine::Director::getInstance().mainLoopStep();
    EXPECT_FALSE(finished) << "a stopped sound reports no finish";

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::State::Paused);
    // A wait of zero just asks about this moment; b is the only sound left, and it is paused.
    EXPECT_TRUE(AudioEngine::waitUntilSilent(0)) << "paused sounds do not count as playing";
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::State::Playing);
}

// A run on driven time plays effects faster than they end: beyond the mixer's channels they
// are dropped, counted, and (with quiet drops) not warned about one by one.
TEST_F(AudioEngineTest, EffectsBeyondTheChannelsAreCountedAndQuietDropsAreNotWarnedAbout) {
    const std::string tone = writeWav("long_tone.wav", 400);
    int played = 0;
    // Looping keeps each channel taken; single 400 ms plays could end and free channels while the
    // loop is still filling them.
    while (AudioEngine::play(tone, true) != AudioEngine::kInvalidId) {
        ASSERT_LT(++played, 1000) << "the channels never run out";
    }
    // Read after the loop, because the refused play that ended it may itself be counted. The
    // checks below compare against this baseline: five quiet drops, then a sixth with the warning
    // on.
    const int dropped = AudioEngine::droppedEffects();
    AudioEngine::setQuietDrops(true);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(AudioEngine::play(tone), AudioEngine::kInvalidId);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(AudioEngine::droppedEffects(), dropped + 5);

    // Also leaves the engine warning again for later tests, since the fixture does not reset this
    // setting.
    AudioEngine::setQuietDrops(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AudioEngine::play(tone), AudioEngine::kInvalidId);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("every channel is busy"),
              std::string::npos);
    EXPECT_EQ(AudioEngine::droppedEffects(), dropped + 6);
}

TEST_F(AudioEngineTest, UnknownIdsAndMissingFilesAreHarmless) {
    // Most of these calls return nothing, so getting through them is the check; the two queries
    // must answer Unknown and false.
    for (int id : {AudioEngine::kInvalidId, 0, 987654}) {
        AudioEngine::stop(id);
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::setLoop(id, true);
        AudioEngine::setVolume(id, 0.3f);
        AudioEngine::setFinishCallback(id, [](int, const std::string&) {});
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Unknown);
        EXPECT_FALSE(AudioEngine::isLoop(id));
    }
    // A missing file is reported by the same kInvalidId as a refusal for want of a free channel.
    EXPECT_EQ(AudioEngine::play("/nonexistent/none.wav"), AudioEngine::kInvalidId);
    EXPECT_FALSE(AudioEngine::preload("/nonexistent/none.wav"));
}

// A name is resolved once, but against the asset root of the moment: after the root moves, the
// same name plays the file under the new root, and a name the new root lacks plays nothing.
TEST_F(AudioEngineTest, ANameFollowsTheAssetRootItIsPlayedUnder) {
    namespace fs = std::filesystem;
    // The root is given back even when an assertion ends the test early.
    struct RootBack {
        // Read when rootBack is constructed, so it must be declared before the first setAssetRoot
        // below.
        fs::path root = engine::FileUtils::assetRoot();
        ~RootBack() { engine::FileUtils::setAssetRoot(root); }
    } rootBack;
    const fs::path first = testsupport::tempDir() / "root_a";
    const fs::path second = testsupport::tempDir() / "root_b";
    for (const fs::path& root : {first, second}) fs::create_directories(root / "sound");
    // The WAVs are written under distinct names, then moved so that both roots hold a blip.wav but
    // only the first holds only.wav.
    fs::rename(writeWav("blip_a.wav", 30), first / "sound" / "blip.wav");
    fs::rename(writeWav("blip_b.wav", 30), second / "sound" / "blip.wav");
    fs::rename(writeWav("only_a.wav", 30), first / "sound" / "only.wav");

    struct Case {
        fs::path root;     // asset root while it plays
        const char* name;  // as the game names it
        bool plays;        // found under that root
    };
    // The order matters. The repeated first case plays a name already resolved, and the third
    // needs that same name to lead to the other root. The last two show that a miss under one root
    // is not held against the name under another.
    const Case cases[] = {
        {first, "sound/blip.wav", true},  {first, "sound/blip.wav", true},
        {second, "sound/blip.wav", true}, {second, "sound/only.wav", false},
        {first, "sound/only.wav", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.string() + " " + c.name);
        engine::FileUtils::setAssetRoot(c.root);
        const int id = AudioEngine::play(c.name, false, 0.2f);
        if (!c.plays) {
            EXPECT_EQ(id, AudioEngine::kInvalidId);
            continue;
        }
        ASSERT_NE(id, AudioEngine::kInvalidId);
        // The callback writes to this by reference, so the step that delivers it must run before
        // the iteration ends.
        std::string finishedFile;
        AudioEngine::setFinishCallback(id,
                                       [&](int, const std::string& file) { finishedFile = file; });
        ASSERT_TRUE(AudioEngine::waitUntilSilent(5000));
        engine::Director::getInstance().mainLoopStep();
        // The callback gets the resolved path, not the name passed to play, which reveals the root
        // the file came from.
        EXPECT_EQ(finishedFile, (c.root / c.name).string());
    }
}

TEST_F(AudioEngineTest, ANewMusicTrackReplacesTheOldOneWithoutAFinish) {
    const char* assets = std::getenv("TANGLOOM_ASSETS");
    // The empty fallback only keeps a null pointer out of the path constructor; the test below
    // skips when the variable is unset.
    const std::filesystem::path bgm =
        std::filesystem::path(assets != nullptr ? assets : "") / "sound" / "bgm";
    const std::string first = (bgm / "bgm_menu.mp3").string();
    const std::string second = (bgm / "bgm_gaming_1.mp3").string();
    if (assets == nullptr || !std::filesystem::exists(first) || !std::filesystem::exists(second)) {
        GTEST_SKIP() << "the built asset tree has no music";
    }
    bool firstFinished = false;
    // Looping, so only the second play can end it; nothing here calls stop.
    const int a = AudioEngine::play(first, true);
    ASSERT_NE(a, AudioEngine::kInvalidId);
    AudioEngine::setFinishCallback(a, [&](int, const std::string&) { firstFinished = true; });
    const int b = AudioEngine::play(second, false);
    ASSERT_NE(b, AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::State::Unknown);
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::State::Playing);
    engine::Director::getInstance().mainLoopStep();
    EXPECT_FALSE(firstFinished);
}

// A music track shorter than a second, built with the tests.
std::string shortTrack() {
#ifdef TANGLOOM_SHORT_TRACK
    if (std::filesystem::exists(TANGLOOM_SHORT_TRACK)) return TANGLOOM_SHORT_TRACK;
#endif
    // Empty when the macro is undefined or its file does not exist; callers skip on that.
    return {};
}

TEST_F(AudioEngineTest, LoopingMusicSwitchedOffEndsOnceWithAFinish) {
    const std::string track = shortTrack();
    if (track.empty()) GTEST_SKIP() << "no short music track was built";
    int finishes = 0;
    const int id = AudioEngine::play(track, true);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finishes; });
    // The track is shorter than a second, and here the wait is expected to time out and return
    // false.
    EXPECT_FALSE(AudioEngine::waitUntilSilent(600)) << "looping music keeps playing";
    AudioEngine::setLoop(id, false);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    // Gives a finish wrongly posted by setLoop the chance to arrive and be counted.
    engine::Director::getInstance().mainLoopStep();
    EXPECT_EQ(finishes, 0) << "switching the loop off is no finish";
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Playing);
    ASSERT_TRUE(AudioEngine::waitUntilSilent(5000)) << "the pass under way ends the track";
    engine::Director::getInstance().mainLoopStep();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Unknown);
}

TEST_F(AudioEngineTest, MusicSwitchedToLoopGoesRoundAgainAtItsEnd) {
    const std::string track = shortTrack();
    if (track.empty()) GTEST_SKIP() << "no short music track was built";
    bool finished = false;
    const int id = AudioEngine::play(track, false);
    ASSERT_NE(id, AudioEngine::kInvalidId);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    AudioEngine::setLoop(id, true);
    // Past the end of the first pass (the restart waits for a main-loop step).
    ASSERT_TRUE(AudioEngine::waitUntilSilent(5000));
    // This one step would deliver a finish or restart the track; with the loop on, it must do the
    // latter.
    engine::Director::getInstance().mainLoopStep();
    EXPECT_FALSE(finished);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Playing);
    // The callback refers to a local, so the endless track is stopped while that local still
    // exists.
    AudioEngine::stop(id);
}

}  // namespace
