/*
 * Keeps progress, coins, settings and unlocks in static fields that mirror a key-value store, and
 * works out which advertising is due. initData loads the fields; after that reads come from
 * memory, while a setter changes the field, writes the key and flushes. earnGold holds that flush
 * back to group several writes. checkAndSetAds works from game_level, two counters and two clocks,
 * and leaves its verdict in isVideo, isInterstitial and isBanner.
 */
#include "state/GameData.h"

#include <cstdint>
#include <iostream>

#include "app/C.h"
#include "audio/MySound.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "state/WallClock.h"

// The fields down to unlockInterstitial are saved ones. Their initial values equal the defaults in
// initData, so code running before the load sees the same state as a fresh install.
int GameData::game_mode = 1;
int GameData::progress_normal = 1;
int GameData::progress_copy = 1;
int GameData::progress_double = 1;
int GameData::gold = C::kInitGold;
int GameData::gain_gold = 0;
bool GameData::haveTipsHelp = false;
bool GameData::haveModeHelp = false;
bool GameData::haveModeHelpBox = false;
bool GameData::isBgm = true;
bool GameData::isEffect = true;
bool GameData::isShare = false;
bool GameData::is_unlock_copy = false;
bool GameData::is_unlock_double = false;
bool GameData::isReview = false;
bool GameData::unlockBanner = false;
bool GameData::unlockInterstitial = false;

// From here to isVideo nothing is stored: initData puts these back to their starting values.
int GameData::game_level = 1;
int GameData::last_level = 1;
bool GameData::showFinishAll = false;
bool GameData::inGameUnlock = false;
bool GameData::haveMyGame = false;
// Calls of checkAndSetAds since the last scheduled interstitial, and below it since the last video
// offer.
int GameData::interstitial_level_tot = 0;
int GameData::video_level_tot = 0;
bool GameData::isBanner = false;
bool GameData::isInterstitial = false;
bool GameData::isVideo = false;

std::unique_ptr<engine::KeyValueStore> GameData::store_;
// While true, writeBool and writeInt change the store without flushing it; whoever sets it must
// flush afterwards.
bool GameData::flushHeld_ = false;
std::function<bool()> GameData::have_watch_tips_reader_;

engine::TimeOfDay interstitial_tpstart;
engine::TimeOfDay interstitial_tpend;
engine::TimeOfDay video_tpstart;
engine::TimeOfDay video_tpend;
engine::TimeOfDay run_tpstart;
engine::TimeOfDay run_tpend;
std::string temp_string;

engine::KeyValueStore& GameData::store() {
    // A setter before initData (a tool, a test) still reaches the real store rather than crash.
    if (!store_)
        store_ = std::make_unique<engine::KeyValueStore>(engine::KeyValueStore::defaultFile());
    return *store_;
}

// Flushes on every change, so a value set just before the app is killed is already handed to the
// file.
void GameData::writeBool(std::string_view key, bool value) {
    store().setBool(key, value);
    if (!flushHeld_) store().flush();
}

void GameData::writeInt(std::string_view key, int value) {
    store().setInt(key, value);
    if (!flushHeld_) store().flush();
}

void GameData::initData() {
    const engine::TimeOfDay now = wallClockNow();
    // The seed counts milliseconds, so two starts within the same second still get different
    // random sequences.
    engine::Random::shared().seed(
        static_cast<std::int32_t>(now.seconds * 1000 + now.microseconds / 1000));

    // Reopened on every call, so a second start-up (tests) reads what is on disk.
    store_ = std::make_unique<engine::KeyValueStore>(engine::KeyValueStore::defaultFile());
    const engine::KeyValueStore& kv = *store_;
    // Each value out of its range is named in one message; the store keeps what it holds until
    // a setter writes the value in range.
    std::string outOfRange;
    // Both bounds are allowed values. A stored game_mode of 7 comes back as 1 and adds "game_mode
    // 7 -> 1" to the message.
    const auto inRange = [&](std::string_view key, int value, int first, int last, int instead) {
        if (value >= first && value <= last) return value;
        outOfRange += (outOfRange.empty() ? "" : ", ") + std::string(key) + " " +
                      std::to_string(value) + " -> " + std::to_string(instead);
        return instead;
    };
    // Zero is valid and means all levels are cleared. A negative value starts again at 1, one
    // above the total becomes the total: with 82 levels, -3 gives 1 and 90 gives 82.
    const auto progress = [&](std::string_view key, int mode) {
        const int value = kv.getInt(key, 1);
        return inRange(key, value, 0, getLevelTot(mode), value < 0 ? 1 : getLevelTot(mode));
    };
    const auto coins = [&](std::string_view key, int fallback) {
        const int value = kv.getInt(key, fallback);
        return inRange(key, value, 0, kMaxGold, value < 0 ? 0 : kMaxGold);
    };
    // A value of the other type (a hand edit, "bool normal_progress true") is read as the key's
    // default, and said once for all such keys, as values out of range are.
    std::string wrongType;
    const auto noteWrongType = [&](std::string_view key, const std::string& stored,
                                   const std::string& instead) {
        wrongType +=
            (wrongType.empty() ? "" : ", ") + std::string(key) + " " + stored + " -> " + instead;
    };
    using Type = engine::KeyValueStore::Type;
    // These two tables serve only the warning; the reads further down carry their own defaults. A
    // new key or a changed default has to be entered in both places, or the message will not match
    // what is used.
    const std::pair<std::string_view, int> intKeys[] = {
        {"game_mode", 1},       {"normal_progress", 1}, {"copy_progress", 1},
        {"double_progress", 1}, {"gold", C::kInitGold}, {"gain_gold", 0}};
    for (const auto& [key, fallback] : intKeys)
        if (kv.typeOf(key) == Type::Bool)
            noteWrongType(key, kv.getBool(key, false) ? "true" : "false", std::to_string(fallback));
    const std::pair<std::string_view, bool> boolKeys[] = {
        {"have_tips_help", false}, {"have_mode_help", false},     {"have_mode_help_box", false},
        {"is_bgm", true},          {"is_effect", true},           {"is_share", false},
        {"unlock_copy", false},    {"unlock_double", false},      {"is_review", false},
        {"unlock_banner", false},  {"unlock_interstitial", false}};
    for (const auto& [key, fallback] : boolKeys)
        if (kv.typeOf(key) == Type::Int)
            noteWrongType(key, std::to_string(kv.getInt(key, 0)), fallback ? "true" : "false");
    if (!wrongType.empty())
        engine::logWarning("store: values of the wrong type are used as their defaults: " +
                           wrongType);

    game_mode = inRange("game_mode", kv.getInt("game_mode", 1), 1, 3, 1);
    game_level = 1;
    last_level = 1;
    progress_normal = progress("normal_progress", 1);
    progress_copy = progress("copy_progress", 2);
    progress_double = progress("double_progress", 3);
    gold = coins("gold", C::kInitGold);
    gain_gold = coins("gain_gold", 0);
    if (!outOfRange.empty())
        engine::logWarning("store: values out of range are used as " + outOfRange);
    haveTipsHelp = kv.getBool("have_tips_help", false);
    haveModeHelp = kv.getBool("have_mode_help", false);
    haveModeHelpBox = kv.getBool("have_mode_help_box", false);
    isBgm = kv.getBool("is_bgm", true);
    isEffect = kv.getBool("is_effect", true);
    isShare = kv.getBool("is_share", false);
    is_unlock_copy = kv.getBool("unlock_copy", false);
    is_unlock_double = kv.getBool("unlock_double", false);
    isReview = kv.getBool("is_review", false);
    showFinishAll = false;
    inGameUnlock = false;
    haveMyGame = false;
    unlockBanner = kv.getBool("unlock_banner", false);
    unlockInterstitial = kv.getBool("unlock_interstitial", false);
    interstitial_level_tot = 0;
    video_level_tot = 0;
    isBanner = false;
    isInterstitial = false;
    isVideo = false;
    // The first interstitial's waiting time counts from start-up, not from the first level.
    interstitial_tpstart = wallClockNow();
}

void GameData::setMode(int mode) {
    game_mode = mode;
    writeInt("game_mode", mode);
}

int GameData::getProgress(int mode) {
    switch (mode) {
        case 1:
            return progress_normal;
        case 2:
            return progress_copy;
        case 3:
            return progress_double;
        default:
            return 1;
    }
}

// An unknown mode changes neither field nor store, whereas getProgress answers 1 for it.
void GameData::setProgress(int mode, int value) {
    switch (mode) {
        case 1:
            progress_normal = value;
            writeInt("normal_progress", value);
            break;
        case 2:
            progress_copy = value;
            writeInt("copy_progress", value);
            break;
        case 3:
            progress_double = value;
            writeInt("double_progress", value);
            break;
        default:
            break;
    }
}

// Also the upper bound for saved progress in initData, so lowering a total cuts stored progress
// down to it at the next load.
int GameData::getLevelTot(int mode) {
    switch (mode) {
        case 1:
            return C::kNormalLevelTot;
        case 2:
            return C::kCopyLevelTot;
        case 3:
            return C::kDoubleLevelTot;
        default:
            return 0;
    }
}

// Sets the balance itself, not a difference, and leaves gain_gold alone; only earnGold raises
// both.
void GameData::setGold(int value) {
    gold = value;
    writeInt("gold", value);
}

void GameData::setGainGold(int value) {
    gain_gold = value;
    writeInt("gain_gold", value);
}

// Pays coins and records the reason for them in one flush, so the file does not get the mark
// without the coins or the reverse. Setters called by markPaid fall under the same hold. With 100
// coins and a gain of 0, earning 150 leaves 250 and 150. markPaid must not call earnGold, since
// the inner call would end the hold early.
void GameData::earnGold(int amount, const std::function<void()>& markPaid) {
    flushHeld_ = true;
    if (markPaid) markPaid();
    setGold(gold + amount);
    setGainGold(gain_gold + amount);
    flushHeld_ = false;
    store().flush();
}

// Only modes 2 and 3 have a flag, so false for mode 1 does not mean that it is locked.
bool GameData::getIsUnlock(int mode) {
    if (mode == 2) return is_unlock_copy;
    if (mode == 3) return is_unlock_double;
    return false;
}

void GameData::setIsUnlock(int mode, bool unlocked) {
    if (mode == 2) {
        is_unlock_copy = unlocked;
        writeBool("unlock_copy", unlocked);
    } else if (mode == 3) {
        is_unlock_double = unlocked;
        writeBool("unlock_double", unlocked);
    }
}

// The music must react at once, so MySound is told as well; setIsEffect only keeps the flag.
void GameData::setIsBgm(bool on) {
    isBgm = on;
    writeBool("is_bgm", on);
    MySound::setIsBgm(on);
}

void GameData::setIsEffect(bool on) {
    isEffect = on;
    writeBool("is_effect", on);
}

void GameData::setIsShare(bool shared) {
    isShare = shared;
    writeBool("is_share", shared);
}

void GameData::setIsReview(bool reviewed) {
    isReview = reviewed;
    writeBool("is_review", reviewed);
}

void GameData::setHaveTipsHelp(bool seen) {
    haveTipsHelp = seen;
    writeBool("have_tips_help", seen);
}

void GameData::setHaveModeHelp(bool seen) {
    haveModeHelp = seen;
    writeBool("have_mode_help", seen);
}

void GameData::setHaveModeHelpBox(bool seen) {
    haveModeHelpBox = seen;
    writeBool("have_mode_help_box", seen);
}

// Start time and label are single shared variables, so measurements cannot nest: a second call
// replaces the first. time_end may follow several times, each printing the time since the same
// start.
void GameData::time_begin(std::string_view label) {
    run_tpstart = wallClockNow();
    temp_string = label;
}

void GameData::time_end(std::string_view label) {
    run_tpend = wallClockNow();
    const auto elapsed = static_cast<std::int32_t>(elapsedMilliseconds(run_tpstart, run_tpend));
    std::cout << "从:" << temp_string << ", 执行到:" << label << " 用时:" << elapsed << " 毫秒"
              << std::endl;
}

// The reader is asked afresh in each checkAndSetAds; without one, no hint counts as used.
void GameData::setHaveWatchTipsReader(std::function<bool()> reader) {
    have_watch_tips_reader_ = std::move(reader);
}

void GameData::startLevelTime() {
    video_tpstart = wallClockNow();
}

// Call once per level, as each call counts as one. The order matters: a video rules out the
// interstitial, and an interstitial rules out the banner.
void GameData::checkAndSetAds() {
    const int level = game_level;
    // Once reached, an unlock is saved and stays, so replaying an earlier level does not take it
    // back.
    if (!unlockBanner && level >= C::kBannerLevel) {
        unlockBanner = true;
        writeBool("unlock_banner", true);
    }
    if (!unlockInterstitial && level >= C::kInterstitialLevel) {
        unlockInterstitial = true;
        writeBool("unlock_interstitial", true);
    }
    // Levels too early for advertising count too: after levels 1 to 9 in one session, level 10
    // arrives with a count of 10 and gets a video offer whatever the time.
    ++interstitial_level_tot;
    ++video_level_tot;

    // The review level carries no advertising until the player has passed it once.
    const bool reviewHold = !isReview && level == C::kReviewLevel;
    const bool hintUsed = have_watch_tips_reader_ && have_watch_tips_reader_();

    if (level <= C::kNoVideoLevel || hintUsed || reviewHold) {
        isVideo = false;
    } else {
        video_tpend = wallClockNow();
        const std::int64_t seconds = elapsedSeconds(video_tpstart, video_tpend);
        const int n = video_level_tot;
        // The more levels since the last offer, the less time is needed since startLevelTime: five
        // need none, three or four need 120 seconds, two need 240 and one needs 360.
        const bool offer = n >= 5 || (n >= 3 && seconds > 119) || (n == 2 && seconds > 239) ||
                           (n <= 1 && seconds > 359);
        isVideo = offer;
        if (offer) video_level_tot = 0;
    }

    if (!unlockInterstitial || level <= C::kNoAdsLevel || isVideo || reviewHold) {
        isInterstitial = false;
    } else {
        interstitial_tpend = wallClockNow();
        const std::int64_t seconds = elapsedSeconds(interstitial_tpstart, interstitial_tpend);
        const int n = interstitial_level_tot;
        // A single level never schedules one. At three levels 150 seconds are too few, but at four
        // 200 are plenty, as the limit drops to 90.
        const bool schedule =
            (n >= 4 && seconds > 89) || (n == 3 && seconds > 179) || (n == 2 && seconds > 299);
        isInterstitial = schedule;
        // Count and clock restart only here, so a turn lost to a video or the review level keeps
        // its waiting time for the next level.
        if (schedule) {
            interstitial_level_tot = 0;
            interstitial_tpstart = interstitial_tpend;
        }
    }

    // Must come last, since it reads the interstitial verdict just made. A video offer does not
    // hide the banner.
    isBanner = unlockBanner && level > C::kNoAdsLevel && !isInterstitial && !reviewHold;
}
