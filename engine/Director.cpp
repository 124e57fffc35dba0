#include "engine/Director.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/render/Renderer.h"

namespace engine {

Director& Director::getInstance() {
    static Director instance;
    return instance;
}

Director::Director() = default;

Director::~Director() {
    // Runs while all members are still alive, so scenes can use the services as they leave.
    reset();
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        logWarning("Director: design resolution must be positive");
        return;
    }
    designSize_ = {width, height};
    // setFrameSize overwrites the current window size with the layout size to recompute the
    // visible area, so the real one is saved here and put back afterwards.
    const Size window = frameSize_;
    setFrameSize(layoutFrameSize_.width, layoutFrameSize_.height);
    resizeFrame(window.width, window.height);
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        logWarning("Director: window size must be positive");
        return;
    }
    frameSize_ = {width, height};
    layoutFrameSize_ = frameSize_;
    // Comparing cross products decides the side without a division: a 9:16 window of any
    // pixel size keeps exactly the design size.
    if (width * designSize_.height <= height * designSize_.width) {
        // Design 1080x1920 in a 1080x2400 window: 2,073,600 <= 2,592,000, so the width stays 1080
        // and the height becomes 2400.
        winSize_ = {designSize_.width, designSize_.width * height / width};
    } else {
        // The same design in a 1920x1080 window keeps the height 1920 and gets a width of about
        // 3413.
        winSize_ = {designSize_.height * width / height, designSize_.height};
    }
}

void Director::resizeFrame(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        logWarning("Director: window size must be positive");
        return;
    }
    frameSize_ = {width, height};
}

Rect Director::getViewportInFrame() const {
    // The smaller ratio lets both sides fit. A visible area of 1080x1920 in a window resized to
    // 1920x1080 gets scale 0.5625, is shown at 607.5x1080 and starts at x = 656.25.
    const float scale =
        std::min(frameSize_.width / winSize_.width, frameSize_.height / winSize_.height);
    const Size shown{winSize_.width * scale, winSize_.height * scale};
    return {(frameSize_.width - shown.width) * 0.5f, (frameSize_.height - shown.height) * 0.5f,
            shown.width, shown.height};
}

Vec2 Director::convertToDesign(Vec2 windowPixel) const {
    const Rect viewport = getViewportInFrame();
    const float scale = winSize_.height / viewport.size.height;
    // Measuring y up from the viewport's bottom edge flips the axis. With the 1920x1080 window
    // above, pixel (960, 540) becomes (540, 960), the centre. Positions in the bars are not
    // clamped and fall outside the visible area.
    return {(windowPixel.x - viewport.origin.x) * scale,
            (viewport.origin.y + viewport.size.height - windowPixel.y) * scale};
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0.0) {
        logWarning("Director: the frame interval must be positive");
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    // Calling this on a loop that already runs must not drop the time elapsed since its last
    // frame.
    if (!animating_) {
        clock_.resetFrameDelta();
    }
    animating_ = true;
}

void Director::performInMainThread(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    const std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
    hasPosted_.store(true, std::memory_order_release);
}

void Director::runPostedWork() {
    // Nearly every frame finds nothing posted, and need not take the lock to know it: work
    // posted while this looks is found the next frame.
    if (!hasPosted_.load(std::memory_order_acquire)) {
        return;
    }
    if (runningPosted_) return;  // work that steps a frame itself
    runningPosted_ = true;
    {
        // The two lists trade places and keep their capacity: posting allocates nothing once
        // the lists have grown to what a frame posts.
        const std::lock_guard<std::mutex> lock(postedMutex_);
        postedRunning_.swap(posted_);
        hasPosted_.store(false, std::memory_order_relaxed);
    }
    // Work posted by this work waits for the next frame.
    for (auto& fn : postedRunning_) {
        fn();
    }
    postedRunning_.clear();
    runningPosted_ = false;
}

void Director::mainLoopStep() {
    if (!animating_) {
        return;
    }
    deltaTime_ = clock_.beginFrame(animationInterval_);
    const float dt = static_cast<float>(deltaTime_);
    // The action manager gets the frame's delta before any posted work or scheduled callback runs;
    // its update below takes none.
    actionManager_.beginFrame(dt);
    runPostedWork();
    scheduler_.update(dt);
    actionManager_.update();
    // Scenes change only after the callbacks and actions of this frame are done, and the new scene
    // is drawn in the same frame.
    if (next_ != nullptr) {
        applyNextScene();
    }
    if (renderer_ != nullptr) {
        renderer_->beginFrame(DesignSize{winSize_.width, winSize_.height});
        if (running_ != nullptr) {
            running_->visit(*renderer_, AffineTransform::identity(), false);
        }
        renderer_->endFrame();
    }
    ++totalFrames_;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (scene == nullptr) {
        logWarning("Director::runWithScene: no scene");
        return;
    }
    next_ = std::move(scene);
    applyNextScene();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (scene == nullptr) {
        logWarning("Director::replaceScene: no scene");
        return;
    }
    // A second request before the switch replaces the first, whose scene is then never entered.
    next_ = std::move(scene);
}

bool Director::isSceneTransitionRunning() const {
    return running_ != nullptr && running_->isTransition();
}

void Director::applyNextScene() {
    // Emptied before any scene callback runs, so a replaceScene made from onEnter or onExit stays
    // pending for a later frame instead of being wiped.
    std::shared_ptr<Scene> next = std::move(next_);
    next_.reset();
    // The scene being left, as the player sees it: a running transition is finished first and
    // its incoming scene is then the one that leaves (or stays, when it is the next one).
    std::shared_ptr<Scene> previous = running_;
    if (previous != nullptr && previous->isTransition()) {
        auto* transition = static_cast<TransitionScene*>(previous.get());
        // Taken before complete() so that this function holds its own reference to the incoming
        // scene.
        std::shared_ptr<Scene> in = transition->takeInScene();
        transition->complete();
        previous = std::move(in);
    }
    if (previous == next) {
        // The scene is already the current one, so it gets neither exit nor enter calls.
        running_ = std::move(next);
        return;
    }
    if (next->isTransition()) {
        auto* transition = static_cast<TransitionScene*>(next.get());
        if (transition->getInScene() == previous.get()) {
            // Fading a scene into itself would end it; it simply stays.
            logWarning("Director: transition into the running scene ignored");
            running_ = std::move(previous);
            return;
        }
        // The old scene is handed over without exit calls here, as the transition still needs it.
        transition->setOutScene(previous);
        running_ = next;
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }
    if (previous != nullptr && previous->isRunning()) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
    }
    // Set before onEnter, so getRunningScene() already returns the new scene inside it.
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    // previous is released here, after the new scene is in place.
}

void Director::reset() {
    // Scenes end first, while the services they may call still work; then callbacks, actions and
    // listeners are dropped, and the settings come last.
    next_.reset();
    if (running_ != nullptr) {
        std::shared_ptr<Scene> scene = running_;
        if (scene->isTransition()) {
            auto* transition = static_cast<TransitionScene*>(scene.get());
            std::shared_ptr<Scene> in = transition->takeInScene();
            transition->complete();
            scene = std::move(in);
        }
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        running_.reset();
    }
    // Cleared a second time because the exit callbacks above may have asked for another scene.
    next_.reset();
    scheduler_.unscheduleAll();
    actionManager_.removeAllActions();
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.setEnabled(true);
    {
        const std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
        hasPosted_.store(false, std::memory_order_relaxed);
    }
    designSize_ = {1080.0f, 1920.0f};
    frameSize_ = designSize_;
    layoutFrameSize_ = designSize_;
    winSize_ = designSize_;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    totalFrames_ = 0;
    deltaTime_ = 0.0;
    renderer_ = nullptr;
    clock_.reset();
}

}  // namespace engine
