#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/desktop/HeapWarmup.h"
#include "host/desktop/HostOptions.h"
#include "host/desktop/InputScript.h"
#include "host/desktop/SaveFolderLock.h"

namespace engine {
class Application;
class GLView;
class Renderer;
class Scene;
}  // namespace engine

// Runs one application the way a phone would: a portrait window (or none), the mouse as the
// single finger, minimise and restore as background and foreground, and the runner's script,
// frame limit and event log on top.
class DesktopHost {
public:
    explicit DesktopHost(HostOptions options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Set-up before the application is created: SDL, file roots, the save folder (owned by this
    // process alone until the host is destroyed), the clock. False when the host cannot run (the
    // reason is printed): among others, when another process owns the save folder or a folder
    // given with --save-dir cannot be written.
    bool prepare();
    // Runs `app` until quit; returns the process exit code.
    int run(engine::Application& app);

    // Writes the next drawn frame to `path` (PNG). Needs a view; false when there is none.
    bool requestScreenshot(const std::string& path);
    bool hasView() const { return view_ != nullptr; }
    // Frames the game's loop stepped in the last run (none while in the background).
    std::uint64_t gameFramesRun() const { return game_frames_; }
    // Runs before every frame, after the script's input; returning false ends the run.
    void setBeforeFrame(std::function<bool()> hook) { before_frame_ = std::move(hook); }

private:
    bool createView();
    void pumpSdlEvents();
    void perform(const ScriptCommand& command);
    void enterBackground();
    void enterForeground();
    void drawFrame(bool stepLogic);
    void reportSceneChange();
    bool wantsPixels() const;
    bool claimSaveFolder();

    HostOptions options_;                         // as given on the command line
    engine::Application* app_ = nullptr;          // the running application
    std::unique_ptr<engine::GLView> view_;        // window and GL context, null when logic only
    std::unique_ptr<engine::Renderer> renderer_;  // draws the scene when a view exists
    std::optional<InputScriptPlayer> script_;     // the runner's input, when given
    bool script_wants_shots_ = false;             // the script takes screenshots
    std::vector<std::string> pending_shots_;      // files to write after the next draw
    bool shot_failed_ = false;                    // a screenshot could not be written
    std::function<bool()> before_frame_;          // the caller's per-frame hook, may be empty
    double host_time_ = 0.0;                      // seconds the host loop has run (script time)
    long frames_ = 0;                             // frames run so far
    std::uint64_t game_frames_ = 0;               // frames the director stepped in the run
    bool quit_ = false;                           // leave the loop after this frame
    bool in_background_ = false;                  // the application is in the background
    bool finger_down_ = false;                    // the mouse button is held
    const engine::Scene* last_scene_ = nullptr;   // the scene last reported to the log
    bool sdl_ready_ = false;                      // SDL was initialised by prepare()
    SaveFolderLock save_lock_;                    // this process's claim on the save folder
    HeapWarmup heap_warmup_;                      // pages for the driver's start, written ahead
};
