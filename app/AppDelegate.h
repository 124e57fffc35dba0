#pragma once

#include <string>

#include "engine/Application.h"

// The game's application object: sets up the drawing surface and the design resolution, runs
// the first scene, and reacts to the application going to the background and coming back.
class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    void applicationWillCreateView() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Opens the board on this level instead of the saved one (the desktop runner's --level).
    void startAtLevel(int mode, int level);
    // Why the game could not start (a broken level file, missing assets); empty when it did.
    const std::string& startError() const { return start_error_; }

private:
    // Queues the art a direct start would otherwise decode in the middle of play.
    void queueLaterArt();

    int start_mode_ = 0;       // --level: the mode to open, 0 for the saved one
    int start_level_ = 0;      // --level: the level to open
    std::string start_error_;  // what stopped the start
};
