/*
 * Turns the host's reports into rewards, music changes and the closing of the finish box. An ad
 * report must first match a pending request through takeAnswer, so a repeat has no second effect.
 * Rewards go to a hook if one runs, and are otherwise paid straight in coins.
 */
#include "host/HostAnswers.h"

#include "app/C.h"
#include "audio/MySound.h"
#include "engine/Log.h"
#include "host/AdmobAds.h"
#include "host/HostHooks.h"
#include "host/VideoAds.h"
#include "state/GameData.h"

namespace {

void payCoins(int amount) {
    GameData::earnGold(amount);
}

}  // namespace

void HostAnswers::shareSucceeded() {
    // Only the first share is rewarded; once the flag is set, later reports end here.
    if (GameData::getIsShare()) return;
    if (HostHooks::run(HostHook::FirstShareSuccess)) return;
    // No finish box to show the coins in: the first share is still owed its reward.
    GameData::earnGold(C::kShareGold, [] { GameData::setIsShare(true); });
    engine::logInfo("share reward paid directly: no finish box on screen");
}

void HostAnswers::videoFinished() {
    if (!VideoAds::takeAnswer()) {
        engine::logWarning("host reported a finished video that was not asked for; ignored");
    } else if (VideoAds::reward_type == 0) {
        if (!HostHooks::run(HostHook::HintVideoReward)) {
            payCoins(C::kTipGold);
            engine::logInfo("hint video reward paid in coins: the hint overlay is gone");
        }
    } else if (VideoAds::reward_type == 1) {
        if (!HostHooks::run(HostHook::CoinVideoReward)) {
            payCoins(C::kVideoGold);
            engine::logInfo("coin video reward paid directly: the video offer is gone");
        }
    }
    // Reached for an ignored report too, so music paused for a video does not stay silent.
    MySound::resumeBgm();
}

void HostAnswers::interstitialFinished() {
    if (AdmobAds::takeAnswer()) {
        HostHooks::run(HostHook::HideFinishBox);
    } else {
        engine::logWarning("host reported an interstitial that was not awaited; ignored");
    }
    MySound::resumeBgm();
}

// AdmobAds also calls this itself, on a failed request or a timeout; whichever answer comes first
// closes the box.
void HostAnswers::interstitialNotLoaded() {
    if (AdmobAds::takeAnswer()) {
        HostHooks::run(HostHook::HideFinishBox);
    } else {
        engine::logWarning("host reported a missing interstitial that was not awaited; ignored");
    }
}

void HostAnswers::pauseBgm() {
    MySound::pauseBgm();
}
