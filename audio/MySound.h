#pragma once

#include <memory>
#include <string_view>

#include "audio/SoundPlayer.h"

// Everything the player hears: effects by file, one background track at a time (0 menu, 1 and 2
// gaming). The gaming tracks hand over to each other when one ends; the menu track loops.
class MySound {
public:
    // Initialises the audio engine, preloads the seven effects and the three tracks, and starts
    // with no current track and gaming track 1.
    static void initSound();
    // Plays an effect once at full volume, if the effect switch is on.
    static void playEffect(std::string_view file);
    // Starts track 0 (menu), 1 or 2 (gaming); does nothing while the music switch is off.
    static void playBgm(int track);
    // Pause or resume the current track, if the music switch is on.
    static void pauseBgm();
    static void resumeBgm();
    // The reaction to the music switch (GameData::setIsBgm has stored it already).
    static void setIsBgm(bool on);

    // The audio engine behind MySound; null restores the default (the engine's audio engine).
    static void setPlayer(std::shared_ptr<SoundPlayer> player);
    static SoundPlayer& player();

    // The current background track's id, or SoundPlayer::kInvalidAudioId.
    static int getAudioId() { return _audioID; }
    // The gaming track most recently asked for.
    static int getBgmNum() { return bgm_num; }

    // The gaming track for one lrand48 draw (0 <= draw < 2^31) when the switch turns music on.
    static int gamingTrackFor(long draw);

private:
    static void onGamingTrackFinished();

    static int _audioID;  // the current background track, or the invalid id
    static int bgm_num;   // the gaming track most recently asked for: 1 or 2
};
