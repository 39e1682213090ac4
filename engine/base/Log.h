#pragma once

#include <functional>
#include <string>

namespace stage {

enum class LogLevel { Debug, Warning, Error };

/// printf-style debug log; one line per call (a trailing newline is added by the sink).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(LogLevel level, const std::string& line);

/// Where log lines go. The default writes debug lines to stdout and the rest to stderr.
using LogSink = std::function<void(LogLevel, const std::string&)>;
/// Replaces the sink; returns the previous one. An empty sink restores the default.
LogSink setLogSink(LogSink sink);

/// printf into a std::string.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace stage
