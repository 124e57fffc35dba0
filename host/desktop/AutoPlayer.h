#pragma once

#include <string>
#include <vector>

#include "core/BoardRecords.h"
#include "engine/Math.h"

class MyGame;
namespace engine {
class Node;
}

// Plays the board by itself, as a player would, through the real touch path: for the next
// hint of the set in use it puts a finger down on the line's middle, moves it to the hint's
// point in a few steps, waits until the marker has settled there, and lifts it; in double mode
// it double-taps to switch sets when the set in use has no hint left. It answers the video
// offer, continues from the finish box and declines the mode help box. Call step() once per
// frame, before the frame runs. At the unlock dialog of a level past the free ones it pays
// when the coins suffice; otherwise it has nothing more to play and says why (blockedBy).
class AutoPlayer {
public:
    // How the player answers a coin-video offer.
    enum class VideoAnswer { Watch, Decline };

    struct Stats {
        int touches = 0;       // finger-downs made for a move
        int refused = 0;       // touches the board did not take, or moves it did not make
        int moves = 0;         // moves the board accepted
        int switches = 0;      // double taps that switched the sets
        int levelsSolved = 0;  // finishes seen
        int continues = 0;     // presses of the finish box's continue
        int videoAnswers = 0;  // presses on the video offer
        int unlocks = 0;       // modes unlocked for coins at the unlock dialog
    };

    explicit AutoPlayer(VideoAnswer answer = VideoAnswer::Watch) : answer_(answer) {}

    // Advances by one frame; does nothing while there is no board.
    void step();

    const Stats& stats() const { return stats_; }
    // The last thing that went wrong (a refused touch, a hint that names no line); empty if none.
    const std::string& lastProblem() const { return problem_; }
    // True while it waits for something the board must do (an animation, a shield).
    bool isIdle() const { return phase_ == Phase::Ready; }
    // Why it cannot go on (an unlock it cannot pay for); empty while it can.
    const std::string& blockedBy() const { return blocked_; }

private:
    enum class Phase {
        Ready,      // looking for the next thing to do
        Holding,    // finger down, waiting out the double mode's hold
        Moving,     // finger moving towards the target
        Settling,   // finger on the target, marker gliding
        Judging,    // finger lifted, reading the board's answer
        Tapping,    // between the two taps of a double tap
        Switching,  // waiting for the switch to show
        Pressing,   // a button was pressed; waiting for it to act
    };

    bool boardReady(const MyGame& game) const;
    void planMove(MyGame& game, const Tip& tip);
    void doubleTap(MyGame& game);
    bool pressButton(engine::Node* button);
    void touchDown(engine::Vec2 at);
    void touchMove(engine::Vec2 at);
    void touchUp(engine::Vec2 at);
    void refuse(std::string why);
    // Answers the unlock dialog on the board, if one is open; true while it is on screen.
    bool answerUnlock();

    VideoAnswer answer_;                // what to say to a video offer
    Phase phase_ = Phase::Ready;        // what it is doing
    int wait_ = 0;                      // frames left in the current phase
    int patience_ = 0;                  // frames before giving up on the current phase
    engine::Vec2 from_, to_;            // the finger's path in screen space
    int movesDone_ = 0;                 // the board's accepted-move count before this move
    int expectedSet_ = 0;               // the set the switch should make active
    int finishesSeen_ = 0;              // the board's finish count already accounted for
    bool videoWatched_ = false;         // watch was pressed on the current offer
    int videoWait_ = 0;                 // frames since watch was pressed
    Stats stats_;                       // what it did
    std::string problem_;               // last failure
    std::string blocked_;               // why it cannot go on, once it cannot
    bool unlockPaid_ = false;           // the open unlock dialog was paid
    static constexpr int kTouchId = 7;  // the finger it uses
};
