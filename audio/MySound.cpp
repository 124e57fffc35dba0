/*
 * Routes effects and background music through one replaceable SoundPlayer, with starts gated by
 * the switches in GameData. All state is static: the player, the current track's id and the last
 * gaming track. playBgm() stops the old track before it starts another, and a gaming track's
 * finish callback leads through onGamingTrackFinished() back to playBgm(), which alternates tracks
 * 1 and 2.
 */
#include "audio/MySound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/EngineSoundPlayer.h"
#include "engine/Random.h"
#include "state/GameData.h"

namespace {

constexpr std::array<std::string_view, 10> kPreloaded = {
    "sound/effect/button.wav",      "sound/effect/finish.wav", "sound/effect/touchend_correct.wav",
    "sound/effect/change_line.wav", "sound/effect/unlock.wav", "sound/effect/get_coins.wav",
    "sound/effect/small_box.wav",   "sound/bgm/bgm_menu.mp3",  "sound/bgm/bgm_gaming_1.mp3",
    "sound/bgm/bgm_gaming_2.mp3",
};
constexpr std::string_view kMenuTrack = "sound/bgm/bgm_menu.mp3";
constexpr std::string_view kGamingTrack1 = "sound/bgm/bgm_gaming_1.mp3";
constexpr std::string_view kGamingTrack2 = "sound/bgm/bgm_gaming_2.mp3";
constexpr float kMusicVolume = 0.1f;

// Built on first use, so a player exists whichever of setPlayer() and player() runs first.
std::shared_ptr<SoundPlayer>& currentPlayer() {
    static std::shared_ptr<SoundPlayer> player = std::make_shared<EngineSoundPlayer>();
    return player;
}

}  // namespace

int MySound::_audioID = SoundPlayer::kInvalidAudioId;
int MySound::bgm_num = 1;

void MySound::setPlayer(std::shared_ptr<SoundPlayer> player) {
    currentPlayer() = player ? std::move(player) : std::make_shared<EngineSoundPlayer>();
    // The old id was issued by the previous player and must not stop or pause a sound of the new
    // one.
    _audioID = SoundPlayer::kInvalidAudioId;
}

SoundPlayer& MySound::player() {
    return *currentPlayer();
}

void MySound::initSound() {
    player().init();
    for (const std::string_view file : kPreloaded) player().preload(file);
    _audioID = SoundPlayer::kInvalidAudioId;
    bgm_num = 1;
}

void MySound::playEffect(std::string_view file) {
    if (!GameData::getIsEffect()) return;
    player().play(file, false, 1.0f);
}

void MySound::playBgm(int track) {
    if (!GameData::getIsBgm()) return;
    if (_audioID != SoundPlayer::kInvalidAudioId) {
        player().stop(_audioID);
        _audioID = SoundPlayer::kInvalidAudioId;
    }
    if (track == 0) {
        _audioID = player().play(kMenuTrack, false, 1.0f);
        if (_audioID != SoundPlayer::kInvalidAudioId) {
            player().setLoop(_audioID, true);
            player().setVolume(_audioID, kMusicVolume);
        }
        return;
    }
    bgm_num = track;
    if (track == 1) {
        _audioID = player().play(kGamingTrack1, false, 1.0f);
    } else if (track == 2) {
        _audioID = player().play(kGamingTrack2, false, 1.0f);
    } else {
        return;
    }
    if (_audioID == SoundPlayer::kInvalidAudioId) return;
    player().setVolume(_audioID, kMusicVolume);
    // _audioID is static, so the lambda reads its value at the moment the sound ends; this copy
    // keeps the id of this start to compare with.
    const int startedId = _audioID;
    player().setFinishCallback(_audioID, [startedId](int, const std::string&) {
        // A stale end (a track that was replaced meanwhile) must not start a second track.
        if (startedId == _audioID) onGamingTrackFinished();
    });
}

void MySound::onGamingTrackFinished() {
    // Clearing the id first keeps playBgm() from stopping a sound that has already ended. If the
    // music switch is off, playBgm() returns at once and the id stays invalid, so setIsBgm(true)
    // later starts a new track.
    _audioID = SoundPlayer::kInvalidAudioId;
    if (bgm_num == 1) {
        playBgm(2);
    } else if (bgm_num == 2) {
        playBgm(1);
    }
}

void MySound::pauseBgm() {
    if (GameData::getIsBgm() && _audioID != SoundPlayer::kInvalidAudioId) player().pause(_audioID);
}

void MySound::resumeBgm() {
    if (GameData::getIsBgm() && _audioID != SoundPlayer::kInvalidAudioId) player().resume(_audioID);
}

int MySound::gamingTrackFor(long draw) {
    // The draw scaled by 2^-31 in single precision. The largest draws round up to r = 1.0f
    // there, which would ask for a track 3 that does not exist: they count as track 2.
    const float r = static_cast<float>(draw) * std::ldexp(1.0f, -31);
    // A draw of 2^29 gives r = 0.25 and track 1 + 0 = 1; 2^30 gives r = 0.5 and track 1 + 1 = 2.
    return std::min(1 + static_cast<int>(2.0f * r), 2);
}

void MySound::setIsBgm(bool on) {
    if (on) {
        if (_audioID == SoundPlayer::kInvalidAudioId) {
            playBgm(gamingTrackFor(engine::Random::shared().nextLong()));
        } else {
            player().resume(_audioID);
        }
    } else if (_audioID != SoundPlayer::kInvalidAudioId) {
        player().pause(_audioID);
    }
}
