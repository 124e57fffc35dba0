#pragma once

#include <memory>
#include <string>
#include <string_view>

class AutoPlayer;
class DesktopHost;

// The runner's --autoplay: lets the board play itself each frame through the real touch path
// (host/desktop/AutoPlayer.h says how), writes a screenshot of every finish box once it has come
// to rest, and says when the run is over: the board is gone (the game left for a screen the
// autoplay does not play), or the run failed: nothing has moved for a minute of game time (the
// hand is stuck), or the hand cannot go on (an unlock it cannot pay for).
class AutoplayDriver {
public:
    AutoplayDriver(DesktopHost& host, std::string shotsDir);
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // Called once per frame before the frame runs; false once the run is over.
    bool beforeFrame();
    // Receives the game's event lines (the host forwards them).
    void onEvent(std::string_view line);
    int levelsSolved() const { return solved_; }
    // Why the run could not play on; empty when it ended as it should.
    const std::string& failure() const { return failure_; }

private:
    // Takes the finish box's screenshot once it has settled; true while the hand must wait.
    bool maybeShoot();

    DesktopHost& host_;                   // takes the screenshots
    std::string shots_dir_;               // empty: no screenshots
    std::unique_ptr<AutoPlayer> player_;  // the hand on the board
    std::string last_shot_;               // the file of the last finish box shot
    int hold_frames_ = 0;                 // frames the hand waits so a shot shows the box at rest
    int box_rest_frames_ = 0;             // frames the finish box has been at rest
    long idle_frames_ = 0;                // frames since the last accepted move or finish
    long frames_without_board_ = 0;       // frames since the board went away
    int solved_ = 0;                      // levels solved so far
    bool finished_ = false;               // the run has nothing more to do
    std::string failure_;                 // why the run could not play on
};
