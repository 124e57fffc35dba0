#include "engine/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
std::atomic<LogLevel> log_threshold{LogLevel::Info};

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, std::string_view message) {
    if (level < log_threshold.load(std::memory_order_relaxed)) return;
    // One fprintf per line keeps lines from the loader thread whole.
    std::fprintf(stderr, "tangloom %s: %.*s\n", levelName(level), static_cast<int>(message.size()),
                 message.data());
}

void setLogThreshold(LogLevel level) { log_threshold.store(level, std::memory_order_relaxed); }

}  // namespace engine
