#pragma once

#include <string>

// Interstitials on the host's Java class. Exactly one answer follows each request:
// nativeAdmobInterstitialAdsFinish or nativeAdmobInterstitialAdsNotLoaded.
class AdmobAds {
public:
    // The host class, "com/vorlanti/tangloom/AppActivity".
    static std::string classPath;

    // Asks the host to show an interstitial; the finish box waits for the answer.
    static void showInterstitial();

    // Whether an interstitial was asked for and not yet answered.
    static bool isAwaitingAnswer() { return awaiting_answer_; }
    // Takes the awaited answer: true if one was awaited, so a repeated answer acts once.
    static bool takeAnswer();

private:
    static bool awaiting_answer_;  // an interstitial was asked for and has not been answered
};
