#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Node;
}

// The game's shared configuration: the screen size in design units, the language and its text
// dictionary, the touch thresholds, the background fitting rule, the free levels, and the table
// of game constants. Static only; filled once by initC() at the start of the launch scene.
class C {
public:
    C() = delete;

    // ---- Game constants ----------------------------------------------------------------
    static constexpr int kHintRemindTime = 120;    // s of play before the hint button reminds
    static constexpr int kReviewLevel = 22;        // no ads here while the review flag is unset
    static constexpr int kNoVideoLevel = 9;        // no video offer up to this level
    static constexpr int kInterstitialLevel = 10;  // interstitials possible from this level
    static constexpr int kBannerLevel = 7;         // the banner possible from this level
    static constexpr int kNoAdsLevel = 3;          // no interstitial or banner up to this level
    static constexpr int kUnlockGold = 500;        // price of unlocking copy or double mode
    static constexpr int kVideoGold = 150;         // added to the award after a coin video
    static constexpr int kTipGold = 100;           // price of one hint
    static constexpr int kLevelGold = 10;          // award for a first finish
    static constexpr int kShareGold = 200;         // award for the first successful share
    static constexpr int kInitGold = 100;          // a new player's coins
    static constexpr int kDoubleFreeLevel = 20;    // last double level playable without unlock
    static constexpr int kCopyFreeLevel = 20;      // last copy level playable without unlock
    static constexpr int kModeHelpLevel = 25;      // normal progress past which the help box shows
    static constexpr int kDoubleLevelTot = 93;     // double-mode levels
    static constexpr int kCopyLevelTot = 90;       // copy-mode levels
    static constexpr int kNormalLevelTot = 82;     // normal-mode levels, all free
    static constexpr int kN = 5;                   // points per row and column of the board
    static constexpr int level_num_per_page = 12;  // level buttons per level-selection page

    // ---- Configuration -----------------------------------------------------------------
    // Window size, language, thresholds and the text dictionary, in that order. Called once.
    static void initC();

    static engine::Size getSize() { return mySize; }
    static int getLanguage() { return myLanguage; }
    static float getTouchLineMaxDis() { return touchLineMaxDis; }
    static float getTouchPointMaxDis() { return touchPointMaxDis; }
    static float getCheckRightMaxDis() { return checkRightMaxDis; }

    // Why initC could not load the text dictionary; empty when it did. The game does not start
    // without its texts.
    static const std::string& getDictionaryError() { return dictionaryError; }

    // The text under `key`; an empty text when the dictionary has none.
    static std::string getStringFromDictionary(std::string_view key);

    // Scales a 1536 x 2048 background so that it covers the screen.
    static void fitBackground(engine::Node* background);
    // The uniform scale fitBackground applies for a screen of `size` design units.
    static float backgroundScale(engine::Size size);

    // The highest level of `mode` playable without unlocking it; 1 for an unknown mode.
    static int getFreeLevel(int mode);

    // The dictionary file initC loads for a language code: Chinese (1) or English otherwise.
    static const char* dictionaryFileFor(int language);

private:
    static engine::Size mySize;  // visible window in design units
    static int myLanguage;       // device language code; 1 is Chinese
    static std::map<std::string, std::string, std::less<>> dictionary;  // text key -> text
    static float touchLineMaxDis;   // a touch this near a line touches it
    static float touchPointMaxDis;  // a dragged end this near a point reaches it
    static float checkRightMaxDis;  // a resting band end this near a point rests on it

    static std::string dictionaryError;  // why the dictionary did not load, or empty
};
