#include "host/VideoAds.h"

#include "engine/StaticMethodBridge.h"

std::string VideoAds::classPath = "com/vorlanti/tangloom/AppActivity";
int VideoAds::reward_type = 0;
bool VideoAds::awaiting_answer_ = false;

void VideoAds::showUnityAds(int rewardKind) {
    reward_type = rewardKind;
    awaiting_answer_ = true;
    // A request the host never received gets no answer: the offer simply stays open.
    if (!engine::StaticMethodBridge::callStaticVoidMethod(classPath, "showUnityAds", "()V"))
        awaiting_answer_ = false;
}

bool VideoAds::takeAnswer() {
    const bool awaited = awaiting_answer_;
    awaiting_answer_ = false;
    return awaited;
}
