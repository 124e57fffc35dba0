#pragma once

#include "engine/Application.h"

// A small scene of the engine alone, so that the host's options (window, script, screenshots,
// fast clock, background and foreground) can be tried without the game.
class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
