#pragma once

#include <memory>
#include <string>
#include <vector>

class AutoPlayer;
class DesktopHost;

// The runner's --autoplay: lets the board play itself each frame, asks the host for a
// screenshot of every solved level (once its finish box has settled), and says when the run
// is over: the board is gone (the game left for a screen the autoplay does not play) or
// nothing has moved for a long while.
class AutoplayDriver {
public:
    AutoplayDriver(DesktopHost& host, std::string shotsDir);
    ~AutoplayDriver();
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

    // Called once per frame before the frame runs.
    void beforeFrame();
    bool finished() const { return finished_; }
    // Receives the game's event lines (the host forwards them).
    void onEvent(std::string_view line);
    int levelsSolved() const { return solved_; }

private:
    struct PendingShot {
        int framesLeft = 0;  // frames until the finish box has come in
        std::string file;    // where the picture goes
    };

    DesktopHost& host_;                   // asked for screenshots
    std::string shots_dir_;               // empty: no screenshots
    std::unique_ptr<AutoPlayer> player_;  // the hand on the board
    std::vector<PendingShot> shots_;      // screenshots still to take
    long idle_frames_ = 0;                // frames since the last accepted move or finish
    long frames_without_board_ = 0;       // frames since the board went away
    int solved_ = 0;                      // levels solved so far
    bool finished_ = false;               // the run has nothing more to do
};
