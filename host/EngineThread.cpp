/*
 * Remembers one thread id and compares it with the caller's to run an answer at once or queue it.
 */
#include "host/EngineThread.h"

#include <atomic>
#include <thread>

#include "engine/Director.h"

namespace {

// Default-constructed: no thread.
std::atomic<std::thread::id> engine_thread{};

}  // namespace

void EngineThread::markCurrent() {
    engine_thread = std::this_thread::get_id();
}

void EngineThread::clear() {
    engine_thread = std::thread::id{};
}

void EngineThread::deliver(std::function<void()> answer) {
    // Read once, so both comparisons use the same id even if it changes meanwhile.
    const std::thread::id engine = engine_thread;
    if (engine == std::thread::id{} || engine == std::this_thread::get_id()) {
        answer();
    } else {
        engine::Director::getInstance().performInMainThread(std::move(answer));
    }
}
