#pragma once

#include <string_view>

namespace engine {

// One line per game event ("scene GameStartLayer", "move 1 5 6 8 2", "solved 1 5"), for
// scripts and tests that watch a run from outside. Off unless the host turns it on; the lines
// go to standard output as "event ..." and to an optional in-process observer.
class EventLog {
public:
    static void setPrinting(bool enabled);
    static bool isPrinting();
    // Receives every event while set (tests); null to stop.
    using Observer = void (*)(std::string_view line, void* context);
    static void setObserver(Observer observer, void* context);

    static void emit(std::string_view line);
};

}  // namespace engine
