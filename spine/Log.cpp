/*
 * Formats printf-style messages into one string and hands it to a replaceable sink.
 */
#include "spine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace spine {

namespace {

void toStderr(LogLevel level, const std::string& line) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Warning ? "warning: " : "error: ", line.c_str());
}

// The sink is created on first use, so logging works even while other static objects are being
// constructed.
LogSink& sink() {
    static LogSink s = toStderr;
    return s;
}

void emit(LogLevel level, const char* format, va_list args) {
    char buffer[512];
    va_list copy;
    // Formatting consumes an argument list, and a long message needs a second pass over args.
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string line;
    // n leaves out the terminator, so 511 characters fit the buffer and 512 do not.
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        line.assign(buffer, static_cast<std::size_t>(n));
    } else {
        line.resize(static_cast<std::size_t>(n));
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    sink()(level, line);
}

} // namespace

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = s ? std::move(s) : LogSink(toStderr);
    return old;
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Error, format, args);
    va_end(args);
}

} // namespace spine
