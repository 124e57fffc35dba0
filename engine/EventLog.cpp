#include "engine/EventLog.h"

#include <cstdio>

namespace engine {

namespace {
bool printing = false;
EventLog::Observer observer_fn = nullptr;
void* observer_context = nullptr;
}  // namespace

void EventLog::setPrinting(bool enabled) {
    printing = enabled;
}
bool EventLog::isPrinting() {
    return printing;
}

void EventLog::setObserver(Observer observer, void* context) {
    observer_fn = observer;
    observer_context = context;
}

void EventLog::emit(std::string_view line) {
    if (printing) {
        std::printf("event %.*s\n", static_cast<int>(line.size()), line.data());
        // Watchers read the log line by line while the game runs.
        std::fflush(stdout);
    }
    if (observer_fn) observer_fn(line, observer_context);
}

}  // namespace engine
