#pragma once

#include <functional>
#include <string>

namespace spine {

enum class LogLevel { Warning, Error };

/// Where the runtime's warning and error lines go (one line per call, no trailing newline). The default
/// writes them to stderr; an application routes them into its own log.
using LogSink = std::function<void(LogLevel, const std::string& line)>;
/// Replaces the sink; returns the previous one. An empty sink restores the default.
LogSink setLogSink(LogSink sink);

void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace spine
