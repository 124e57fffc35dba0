#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace engine {

// One piece of work off the frame loop, joined once its result is needed: a std::thread where
// there are threads. The browser build has none (its page needs no cross-origin isolation that
// way, and runs on any phone's browser): there the work runs on the main loop instead, with the
// posted work of the next frame, or at join() if that comes first. Either way, after join() the
// work has run exactly once.
class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> work);
    ~WorkerThread();  // joins, like a std::jthread
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    bool joinable() const;
    void join();

private:
#ifdef __EMSCRIPTEN__
    struct Pending;
    std::shared_ptr<Pending> pending_;  // the work until it has run; shared with the posted task
#else
    std::thread thread_;
#endif
};

}  // namespace engine
