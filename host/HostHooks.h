#pragma once

#include <functional>

#include "engine/Handle.h"
#include "engine/Node.h"

// The places where the host's answers reach the screens. A screen fills in its hook when it is
// set up, naming the node whose life the hook is tied to; once that node is gone the hook is
// dead and an answer for it falls back as HostAnswers describes.
enum class HostHook {
    HintVideoReward,    // hint overlay: shield at z 1, wait 0.3 s, close and show the hint for free
    CoinVideoReward,    // video offer: the board's haveVideoGold, shield at z 2, wait 0.3 s, close
    HideFinishBox,      // HUD: hide the finish box that waits for an interstitial and go on
    FirstShareSuccess,  // HUD: add the first share's coins to the finish box
};

class HostHooks {
public:
    // Installs `action` for `hook`, alive while `owner` exists. Replaces an earlier one: the
    // most recently set-up screen is the one the answer is for.
    static void set(HostHook hook, engine::Node* owner, std::function<void()> action);
    // Removes the hook if `owner` installed it (a screen leaving takes only its own hook).
    static void clear(HostHook hook, engine::Node* owner);
    static void clearAll();
    // Whether `hook` is installed and its owner still exists.
    static bool isLive(HostHook hook);
    // Runs the hook if it is live; false when it is not (nothing was done).
    static bool run(HostHook hook);
};
