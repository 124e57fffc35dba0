#include "engine/Log.h"

#include <atomic>
#include <cstdio>

#if defined(__ANDROID__)
#include <android/log.h>
#endif

namespace engine {

namespace {
std::atomic<LogLevel> log_threshold{LogLevel::Info};

// Unused on Android, whose system log carries the level itself.
[[maybe_unused]] const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, std::string_view message) {
    if (level < log_threshold.load(std::memory_order_relaxed)) return;
#if defined(__ANDROID__)
    // An app's standard error goes nowhere; the system log (logcat) is where a phone looks.
    const int priority = level == LogLevel::Error     ? ANDROID_LOG_ERROR
                         : level == LogLevel::Warning ? ANDROID_LOG_WARN
                         : level == LogLevel::Info    ? ANDROID_LOG_INFO
                                                      : ANDROID_LOG_DEBUG;
    __android_log_print(priority, "tangloom", "%.*s", static_cast<int>(message.size()),
                        message.data());
#else
    // One fprintf per line keeps lines from the loader thread whole.
    std::fprintf(stderr, "tangloom %s: %.*s\n", levelName(level), static_cast<int>(message.size()),
                 message.data());
#endif
}

void setLogThreshold(LogLevel level) {
    log_threshold.store(level, std::memory_order_relaxed);
}

}  // namespace engine
