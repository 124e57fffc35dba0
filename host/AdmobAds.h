#pragma once

#include <string>

// Interstitials on the host's Java class. Exactly one answer follows each request:
// nativeAdmobInterstitialAdsFinish or nativeAdmobInterstitialAdsNotLoaded.
//
// The finish box waits for that answer, so a host that never answers (a stand-in that only
// records the call, an ad service that drops its callback) would hold it for good. After
// kAnswerTimeoutSeconds of game time without an answer the request counts as not loaded, and
// an answer that comes later is one nobody waits for. The time is the game's clock: it stands
// still while the application is in the background, as it is on a phone while a full-screen
// ad covers it, so the bound only runs out while the game itself is on screen and waiting.
class AdmobAds {
public:
    // Seconds of game time the finish box waits for the host's interstitial answer.
    static constexpr float kAnswerTimeoutSeconds = 15.0f;

    // The host class, "com/vorlanti/tangloom/AppActivity".
    static std::string classPath;

    // Asks the host to show an interstitial; the finish box waits for the answer, at most
    // kAnswerTimeoutSeconds.
    static void showInterstitial();

    // Whether an interstitial was asked for and not yet answered.
    static bool isAwaitingAnswer() { return awaiting_answer_; }
    // Takes the awaited answer: true if one was awaited, so a repeated answer acts once.
    static bool takeAnswer();

private:
    static bool awaiting_answer_;  // an interstitial was asked for and has not been answered
};
