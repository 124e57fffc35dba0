/*
 * Runs one piece of work on a std::thread or, in the browser build, on the main loop, where a
 * posted task and join() share it and the first to arrive runs it.
 */
#include "engine/WorkerThread.h"

#include "engine/SharedLibraryState.h"

#ifdef __EMSCRIPTEN__
#include "engine/Director.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

struct WorkerThread::Pending {
    std::function<void()> work;  // empty once it has run
    void runOnce() {
        std::function<void()> now = std::move(work);
        // Cleared before the call, so a join() from within the work finds nothing to run again.
        work = nullptr;
        if (now) now();
    }
};

WorkerThread::WorkerThread(std::function<void()> work)
    : pending_(std::make_shared<Pending>(Pending{std::move(work)})) {
    // Held weakly, so after join() the posted task finds nothing and does nothing.
    std::weak_ptr<Pending> pending = pending_;
    Director::getInstance().performInMainThread([pending] {
        if (auto alive = pending.lock()) alive->runOnce();
    });
}

WorkerThread::~WorkerThread() {
    if (joinable()) join();
}

bool WorkerThread::joinable() const {
    return pending_ != nullptr;
}

void WorkerThread::join() {
    if (pending_) pending_->runOnce();
    pending_.reset();
}

#else

namespace {

std::thread startSettled(std::function<void()> work) {
    // Must happen before the new thread exists.
    settleSharedLibraryState();
    return std::thread(std::move(work));
}

}  // namespace

WorkerThread::WorkerThread(std::function<void()> work) : thread_(startSettled(std::move(work))) {}

WorkerThread::~WorkerThread() {
    if (thread_.joinable()) thread_.join();
}

bool WorkerThread::joinable() const {
    return thread_.joinable();
}

void WorkerThread::join() {
    // Throws std::system_error when already joined, unlike the browser version.
    thread_.join();
}

#endif

}  // namespace engine
