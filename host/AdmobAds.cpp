#include "host/AdmobAds.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/StaticMethodBridge.h"
#include "host/HostAnswers.h"

std::string AdmobAds::classPath = "com/vorlanti/tangloom/AppActivity";
bool AdmobAds::awaiting_answer_ = false;

namespace {

// The wait's timer, on the director's scheduler under this key and target.
constexpr const char* kTimeoutKey = "interstitial-answer-timeout";
const void* timeoutTarget() {
    static const char target = 0;
    return &target;
}

void stopWaiting() {
    engine::Director::getInstance().getScheduler().unschedule(kTimeoutKey, timeoutTarget());
}

}  // namespace

void AdmobAds::showInterstitial() {
    awaiting_answer_ = true;
    // One shot after the bound; a new request replaces the timer of an earlier one.
    engine::Director::getInstance().getScheduler().schedule(
        [](float) {
            if (!awaiting_answer_) return;
            engine::logWarning("host did not answer the interstitial within " +
                               std::to_string(static_cast<int>(kAnswerTimeoutSeconds)) +
                               " s; counted as not loaded");
            HostAnswers::interstitialNotLoaded();
        },
        timeoutTarget(), {}, kAnswerTimeoutSeconds, 0, 0.0f, false, kTimeoutKey);
    // The finish box waits for an answer; a host that never got the request would leave it
    // waiting, so the request counts as not loaded at once.
    if (!engine::StaticMethodBridge::callStaticVoidMethod(classPath, "showAdmobInterstitialAds",
                                                          "()V"))
        HostAnswers::interstitialNotLoaded();
}

bool AdmobAds::takeAnswer() {
    const bool awaited = awaiting_answer_;
    awaiting_answer_ = false;
    if (awaited) stopWaiting();
    return awaited;
}
