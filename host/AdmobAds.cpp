#include "host/AdmobAds.h"

#include "engine/StaticMethodBridge.h"
#include "host/HostAnswers.h"

std::string AdmobAds::classPath = "com/vorlanti/tangloom/AppActivity";
bool AdmobAds::awaiting_answer_ = false;

void AdmobAds::showInterstitial() {
    awaiting_answer_ = true;
    // The finish box waits for an answer; a host that never got the request would leave it
    // waiting for good, so the request counts as not loaded.
    if (!engine::StaticMethodBridge::callStaticVoidMethod(classPath, "showAdmobInterstitialAds",
                                                          "()V"))
        HostAnswers::interstitialNotLoaded();
}

bool AdmobAds::takeAnswer() {
    const bool awaited = awaiting_answer_;
    awaiting_answer_ = false;
    return awaited;
}
