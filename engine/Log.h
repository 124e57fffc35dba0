#pragma once

#include <string_view>

namespace engine {

// Diagnostics go to standard error so that standard output stays free for the
// runner's event lines ("event scene ..."), which scripts and tests parse.
enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view message) {
    log(LogLevel::Info, message);
}
inline void logWarning(std::string_view message) {
    log(LogLevel::Warning, message);
}
inline void logError(std::string_view message) {
    log(LogLevel::Error, message);
}

// Messages below this level are dropped; tests raise it to keep their output short.
void setLogThreshold(LogLevel level);

}  // namespace engine
