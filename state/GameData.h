#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace engine {
class KeyValueStore;
}

// The player's state between runs and the run-time state that several screens share. Every
// persisted value is mirrored in a static field, read once by initData() and written back with a
// flush the moment it changes, so a kill right after a setter returns loses nothing.
class GameData {
public:
    // Start-up load: seeds the random source, reads the 17 stored values (defaults for absent
    // keys), resets the run-time state and starts the interstitial clock. Writes nothing. The
    // store lives in engine::FileUtils::writablePath(). A value out of its range (a hand-edited
    // store) is brought into it, with one message for all of them: the mode to 1 unless 1..3,
    // progress into 0..the mode's total (below 0 starts the mode again), coins into
    // 0..kMaxGold.
    static void initData();

    // More coins than a player can earn in many lifetimes; the bound keeps every sum of coins
    // far from the int's end.
    static constexpr int kMaxGold = 99'999'999;

    static int getMode() { return game_mode; }
    static void setMode(int mode);
    static int getLevel() { return game_level; }
    static void setLevel(int level) { game_level = level; }
    static int getLastLevel() { return last_level; }
    static void setLastLevel(int level) { last_level = level; }

    // Modes 1 to 3; another mode reads as 1 and is never written.
    static int getProgress(int mode);
    static void setProgress(int mode, int value);
    // The number of levels of modes 1 to 3; 0 for any other.
    static int getLevelTot(int mode);

    static int getGold() { return gold; }
    static void setGold(int value);
    static int getGainGold() { return gain_gold; }
    static void setGainGold(int value);
    // Adds an earned reward to the balance and to the lifetime total, together with what
    // `markPaid` changes to show it is paid (a progress step, the share flag), in one write: a
    // kill can leave neither the mark without the coins nor the coins without the mark.
    static void earnGold(int amount, const std::function<void()>& markPaid = {});

    // Modes 2 and 3 only; other modes are never unlocked and never written.
    static bool getIsUnlock(int mode);
    static void setIsUnlock(int mode, bool unlocked);

    static bool getIsBgm() { return isBgm; }
    // Stores the music switch, then lets MySound pause, resume or start the music.
    static void setIsBgm(bool on);
    static bool getIsEffect() { return isEffect; }
    static void setIsEffect(bool on);
    static bool getIsShare() { return isShare; }
    static void setIsShare(bool shared);
    static bool getIsReview() { return isReview; }
    static void setIsReview(bool reviewed);
    static bool getHaveTipsHelp() { return haveTipsHelp; }
    static void setHaveTipsHelp(bool seen);
    static bool getHaveModeHelp() { return haveModeHelp; }
    static void setHaveModeHelp(bool seen);
    static bool getHaveModeHelpBox() { return haveModeHelpBox; }
    static void setHaveModeHelpBox(bool seen);

    static bool getShowFinishAll() { return showFinishAll; }
    static void setShowFinishAll(bool show) { showFinishAll = show; }
    static bool getInGameUnlock() { return inGameUnlock; }
    static void setInGameUnlock(bool inGame) { inGameUnlock = inGame; }
    static bool getHaveMyGame() { return haveMyGame; }
    static void setHaveMyGame(bool exists) { haveMyGame = exists; }

    // The ad schedule.
    // Starts the video clock: the board calls it when it sets up a new level (not on a restart).
    static void startLevelTime();
    // Decides, for the level just finished (game_level), whether to offer a video, schedule an
    // interstitial and allow the banner.
    static void checkAndSetAds();
    static bool getIsBanner() { return isBanner; }
    static bool getIsInterstitial() { return isInterstitial; }
    static bool getIsVideo() { return isVideo; }
    // Levels finished since the last interstitial and since the last video offer.
    static int getInterstitialLevelTot() { return interstitial_level_tot; }
    static int getVideoLevelTot() { return video_level_tot; }
    static bool getUnlockBanner() { return unlockBanner; }
    static bool getUnlockInterstitial() { return unlockInterstitial; }

    // Whether a hint was shown on the level being decided (the board's getHaveWatchTips). The
    // board installs its reader when it exists; until then no hint counts as used.
    static void setHaveWatchTipsReader(std::function<bool()> reader);

    // Timing log, a development aid: time_end prints the milliseconds since time_begin.
    static void time_begin(std::string_view label);
    static void time_end(std::string_view label);

    // The open store, for tests and tools that inspect it.
    static engine::KeyValueStore& store();

private:
    static void writeBool(std::string_view key, bool value);
    static void writeInt(std::string_view key, int value);

    // Persisted (key in the store).
    static int game_mode;          // "game_mode": the mode last chosen, 1 normal, 2 copy, 3 double
    static int progress_normal;    // "normal_progress": next level to clear, 0 when all are
    static int progress_copy;      // "copy_progress"
    static int progress_double;    // "double_progress"
    static int gold;               // "gold": the coin balance
    static int gain_gold;          // "gain_gold": all coins ever gained in levels
    static bool haveTipsHelp;      // "have_tips_help": the hint tutorial was started once
    static bool haveModeHelp;      // "have_mode_help": the pointer to the other modes is done
    static bool haveModeHelpBox;   // "have_mode_help_box": the mode help box was shown
    static bool isBgm;             // "is_bgm": music switch
    static bool isEffect;          // "is_effect": sound-effect switch
    static bool isShare;           // "is_share": the first share was rewarded
    static bool is_unlock_copy;    // "unlock_copy": copy mode unlocked past its free levels
    static bool is_unlock_double;  // "unlock_double": double mode unlocked past its free levels
    static bool isReview;          // "is_review": the review milestone was passed
    static bool unlockBanner;      // "unlock_banner": banner advertising has become possible
    static bool unlockInterstitial;  // "unlock_interstitial": interstitials have become possible

    // Run-time.
    static int game_level;              // the level being played in the current mode
    static int last_level;              // the level most recently opened
    static bool showFinishAll;          // a mode's last level was just cleared
    static bool inGameUnlock;           // the unlock dialog was opened from inside a level
    static bool haveMyGame;             // a board layer exists
    static int interstitial_level_tot;  // levels finished since the last interstitial
    static int video_level_tot;         // levels finished since the last video offer
    static bool isBanner;               // decision for the level just finished: banner
    static bool isInterstitial;         // decision: interstitial when continuing
    static bool isVideo;                // decision: offer a video for coins

    static std::unique_ptr<engine::KeyValueStore> store_;  // the open store
    static bool flushHeld_;  // earnGold gathers several writes into one flush
    static std::function<bool()> have_watch_tips_reader_;  // the board's "hint used" flag
};

// The ad schedule's clocks and the timing log's, beside the class as plain globals.
extern engine::TimeOfDay interstitial_tpstart;  // start-up, then each scheduled interstitial
extern engine::TimeOfDay interstitial_tpend;    // when the last interstitial decision was made
extern engine::TimeOfDay video_tpstart;         // when the current level was set up
extern engine::TimeOfDay video_tpend;           // when the last video decision was made
extern engine::TimeOfDay run_tpstart;           // timing log: time_begin
extern engine::TimeOfDay run_tpend;             // timing log: time_end
extern std::string temp_string;                 // timing log: the label of time_begin
