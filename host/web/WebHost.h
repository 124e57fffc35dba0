#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/web/FrameTimes.h"

namespace engine {
class Application;
class GLView;
class Renderer;
class Scene;
}  // namespace engine

// Runs the game in a browser page the way a phone runs it: the canvas filling the page, touches
// (and the mouse) as the single finger, the page hidden and shown as background and foreground,
// one game frame per animation frame of the browser.
class WebHost {
public:
    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // SDL, the window on the page's canvas, the file roots and the saved store. False when the
    // page cannot run the game (the reason is logged).
    bool prepare();
    // Starts `app` and hands the frames to the browser; returns at once, the page runs on.
    // The page streams the assets: the launch scene starts with its splash's files and holds
    // its first frame on the screen, its clock still, until the rest of what it loads has
    // arrived; `everythingFirst` (a start straight onto a board) starts the game only then.
    // A start that fails later calls `failed`.
    bool start(engine::Application& app, bool everythingFirst, std::function<void()> failed);
    // Another tab took the game over (true): no frames, no sound, no touches, until it comes
    // back here (the page reloads then).
    void setElsewhere(bool elsewhere);

    FrameTimes& frameTimes() { return frame_times_; }

private:
    enum class Waiting {
        Nothing,     // the game runs
        ToStart,     // the game starts once its files are there
        LaunchFiles  // the launch shows its first frame until the files it loads are there
    };
    bool launch();
    void drawOnly();
    void playMusicThatArrived();
    static void frameCallback(void* host);
    static int visibilityCallback(int eventType, const void* event, void* host);
    void frame();
    void pumpEvents();
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    void enterBackground();
    void enterForeground();
    void reportFirstFrame();
    void reportSceneChange();

    engine::Application* app_ = nullptr;          // the running application
    Waiting waiting_ = Waiting::Nothing;          // what the page's files still hold up
    std::function<void()> failed_;                // told of a start that failed later
    bool elsewhere_ = false;                      // another tab has the game
    bool first_frame_reported_ = false;           // the first drawn frame has been logged
    bool music_settled_ = false;                  // every track has arrived and is handled
    int music_check_frames_ = 0;                  // frames until the next look for music
    std::unique_ptr<engine::GLView> view_;        // the canvas and its WebGL 2 context
    std::unique_ptr<engine::Renderer> renderer_;  // draws the scene
    bool in_background_ = false;                  // the page is hidden
    bool finger_down_ = false;                    // the single touch is held
    long long finger_id_ = 0;                     // the touch that holds it, while down
    bool finger_is_mouse_ = false;                // the mouse holds it
    const engine::Scene* last_scene_ = nullptr;   // the scene last reported to the log
    double last_frame_start_ = 0.0;               // ms, the previous frame's start
    FrameTimes frame_times_;                      // the page's own frame timing
};
