#pragma once

#include <string>

#include "core/board/AutoPlayer.h"

class DesktopHost;

// The runner's --autoplay: the board plays itself by its hints through the real touch path
// (core/board/AutoPlayer.h says how), continuing from level to level, and writes a screenshot
// of each finish box into a folder when one is named. Install beforeFrame() as the host's
// per-frame hook:
//
//   Autoplay autoplay(&host, options.shots_dir);
//   host.setBeforeFrame([&] { return autoplay.beforeFrame(); });
class Autoplay {
public:
    // `host` takes the screenshots (null: none); `shotsDir` empty: none.
    Autoplay(DesktopHost* host, std::string shotsDir,
             AutoPlayer::VideoAnswer answer = AutoPlayer::VideoAnswer::Watch);

    // One frame of play; always true (the host decides when the run ends).
    bool beforeFrame();

    const AutoPlayer& player() const { return player_; }

private:
    void maybeShoot();

    DesktopHost* host_;     // takes the screenshots; may be null
    std::string shotsDir_;  // where they go; empty for none
    AutoPlayer player_;     // the player stand-in
    std::string lastShot_;  // the file of the last finish box shot
    int holdFrames_ = 0;    // frames the player waits so that a shot shows the box at rest
};
