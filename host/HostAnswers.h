#pragma once

// What the game does with the host's answers (the native callbacks of the host class call
// these, on the engine's thread).
//
// Answers that find their screen gone: a reward the player is still owed is paid in coins (a
// hint video: the price of a hint, C::kTipGold; a coin video: C::kVideoGold; the first share:
// C::kShareGold with the share flag), and nothing on screen is touched. An answer nobody waits
// for (a second answer to one request, or one that was never asked for) rewards nothing and
// hides nothing. The music is resumed after every finished video or interstitial.
class HostAnswers {
public:
    // nativeShareSuccess.
    static void shareSucceeded();
    // nativeUnityAdsFinish: a video watched to the end.
    static void videoFinished();
    // nativeAdmobInterstitialAdsFinish.
    static void interstitialFinished();
    // nativeAdmobInterstitialAdsNotLoaded.
    static void interstitialNotLoaded();
    // nativePauseBgm.
    static void pauseBgm();
};
