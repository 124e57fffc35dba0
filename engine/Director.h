#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Renderer;
class Scene;

// Runs the frame loop and owns the shared services of the scene graph: the clock, the
// scheduler, the action manager and the event dispatcher. One instance for the process.
class Director {
public:
    static Director& getInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Clock& getClock() { return clock_; }
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }

    // --- screen -------------------------------------------------------------------------
    // Design resolution with the fit-inside policy: the whole design area is always visible.
    // A window taller than the design's aspect keeps the design width and shows more height;
    // a wider one keeps the design height and shows more width.
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return designSize_; }
    // The window's size in pixels when scenes are laid out: it decides the visible area. A
    // non-positive size is refused with a warning.
    void setFrameSize(float width, float height);
    // The window changed size under scenes already laid out: the visible area stays as it was
    // and its picture is fitted whole into the new window, centred, with bars beside it.
    void resizeFrame(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // The part of the window the visible area is drawn into, in window pixels from the
    // top-left corner; the whole window unless it was resized to another aspect.
    Rect getViewportInFrame() const;
    // A window position in pixels (origin top-left, y down) in design units (y up).
    Vec2 convertToDesign(Vec2 windowPixel) const;

    // --- frame loop ---------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Background and foreground: while stopped, mainLoopStep does nothing.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // One frame: advance the clock (driven: by exactly the animation interval), run work
    // posted from other threads, the scheduler, the actions, a pending scene change, and draw
    // if a renderer is set (beginFrame, the scene, endFrame; presenting is the host's).
    void mainLoopStep();
    // Queues fn to run on the main thread at the start of the next frame; callable from any
    // thread.
    void performInMainThread(std::function<void()> fn);
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    // Seconds the last frame advanced.
    double getDeltaTime() const { return deltaTime_; }

    // The drawing back end; null draws nothing (logic only).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // --- scenes -------------------------------------------------------------------------
    // The first scene: entered at once.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Switches at the scene-change step of the current (or next) frame; there is no stack.
    // The old scene gets onExitTransitionDidStart and onExit and is released; a transition
    // scene hands over instead.
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    bool isSceneTransitionRunning() const;

    // Ends every scene and forgets every action, callback, listener and posted work, and
    // restores the default settings (the clock's mode is kept, its time restarts). For tests
    // and for shutting down.
    void reset();

private:
    Director();
    ~Director();

    void applyNextScene();
    void runPostedWork();

    // The services come first so that they outlive the scenes (nodes deregister on death).
    Clock clock_;                      // the one clock
    Scheduler scheduler_;              // timed and per-frame callbacks
    ActionManager actionManager_;      // running actions
    EventDispatcher eventDispatcher_;  // touches and custom events

    Size designSize_{1080.0f, 1920.0f};       // design resolution
    Size frameSize_{1080.0f, 1920.0f};        // window in pixels
    Size layoutFrameSize_{1080.0f, 1920.0f};  // window in pixels the visible area follows
    Size winSize_{1080.0f, 1920.0f};          // visible area in design units
    double animationInterval_ = 1.0 / 60.0;   // seconds per frame
    bool animating_ = true;                   // the frame loop runs
    std::uint64_t totalFrames_ = 0;           // frames stepped
    double deltaTime_ = 0.0;                  // the last frame's delta
    Renderer* renderer_ = nullptr;            // drawing back end, not owned

    std::mutex postedMutex_;                            // guards posted_
    std::atomic<bool> hasPosted_{false};                // posted_ may hold work
    std::vector<std::function<void()>> posted_;         // work from other threads
    std::vector<std::function<void()>> postedRunning_;  // the work being run (main thread)
    bool runningPosted_ = false;                        // runPostedWork is under way

    std::shared_ptr<Scene> running_;  // the scene on screen
    std::shared_ptr<Scene> next_;     // the scene to switch to
};

}  // namespace engine
