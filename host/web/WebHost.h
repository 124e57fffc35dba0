#pragma once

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
    bool start(engine::Application& app);

    FrameTimes& frameTimes() { return frame_times_; }

private:
    static void frameCallback(void* host);
    static int visibilityCallback(int eventType, const void* event, void* host);
    void frame();
    void pumpEvents();
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    void enterBackground();
    void enterForeground();
    void reportSceneChange();

    engine::Application* app_ = nullptr;          // the running application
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
