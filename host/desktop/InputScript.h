#pragma once

#include <string>
#include <string_view>
#include <vector>

// A scripted session for the runner: what a finger, the phone's life cycle and a camera
// would do, one command a line. Coordinates are design units, origin bottom-left.
//
//   wait SECONDS   let game time pass
//   down X Y       finger down          move X Y   finger moves        up X Y   finger up
//   tap X Y        down, 0.05 s of game time, up
//   background     the application goes to the background   foreground   and comes back
//   shot FILE.png  write the current frame
//   quit           end the run
// Blank lines and lines starting with '#' are ignored.
struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Background, Foreground, Shot, Quit };
    Kind kind = Kind::Wait;  // what to do
    double seconds = 0.0;    // Wait: how much game time passes
    float x = 0.0f;          // Down/Move/Up: the touch position in design units
    float y = 0.0f;
    std::string path;  // Shot: the PNG file to write
    int line = 0;      // where it stood in the script, for messages
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;  // in order; tap is already split into down, wait, up
    std::string error;                    // the first problem, naming the line; empty when fine
};

ParsedScript parseInputScript(std::string_view text);

// Hands out the script's commands as game time passes. Each command is due at the game time
// that the waits before it add up to, counted from the script's start; the runner calls due()
// between frames with the game time elapsed so far and performs what it returns.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptCommand> commands);

    // The commands (never a Wait) due at `elapsedSeconds` of game time, in script order.
    std::vector<ScriptCommand> due(double elapsedSeconds);
    // True once every command was handed out and the script's trailing waits have passed.
    bool finished(double elapsedSeconds) const {
        return next_ >= commands_.size() && elapsedSeconds + 5e-7 >= total_seconds_;
    }

private:
    std::vector<ScriptCommand> commands_;  // the script without its waits
    std::vector<double> due_at_;           // game time at which each of commands_ is due
    size_t next_ = 0;                      // the first command not yet handed out
    double total_seconds_ = 0.0;           // all the script's waits added up
};
