#pragma once

#include <string>

// Rewarded videos on the host's Java class. The answer comes back as nativeUnityAdsFinish once
// a video was watched to the end; a skipped or failed video sends nothing.
class VideoAds {
public:
    // The host class, "com/vorlanti/tangloom/AppActivity".
    static std::string classPath;
    // The reward of the video being shown: 0 a hint, 1 coins. Kept after the video.
    static int reward_type;

    // Remembers the reward kind, then asks the host to show a video.
    static void showUnityAds(int rewardKind);

    // Whether a video was asked for and its answer has not come yet. Only an awaited answer
    // rewards, so an answer the host sends twice pays once.
    static bool isAwaitingAnswer() { return awaiting_answer_; }
    // Takes the awaited answer: true if one was awaited.
    static bool takeAnswer();

private:
    static bool awaiting_answer_;  // a video was asked for and has not been answered
};
