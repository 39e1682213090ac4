/*
 * Formats printf-style messages into strings and hands them with their level to one replaceable
 * sink. The variadic functions share a macro body that ends in logLine(), so a sink set with
 * setLogSink() sees their lines too.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace stage {

namespace {

void defaultSink(LogLevel level, const std::string& line) {
    FILE* out = level == LogLevel::Debug ? stdout : stderr;
    const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
    std::fprintf(out, "%s%s\n", prefix, line.c_str());
    std::fflush(out);
}

LogSink& sink() {
    // A function-local static is built on first use, so logging works even from the initializers
    // of other files' globals.
    static LogSink s = defaultSink;
    return s;
}

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    // The count leaves out the terminator, hence the + 1: "x=%d" with 42 measures 4 and writes 5
    // bytes, the last onto the string's own null.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

} // namespace

void logLine(LogLevel level, const std::string& line) { sink()(level, line); }

// The enclosing function must name its last fixed parameter `fmt`, since va_start refers to it.
#define STAGE_LOG_BODY(level)                                                                                          \
    va_list args;                                                                                                      \
    va_start(args, fmt);                                                                                               \
    std::string line = vformat(fmt, args);                                                                             \
    va_end(args);                                                                                                      \
    logLine(level, line);

void log(const char* fmt, ...) { STAGE_LOG_BODY(LogLevel::Debug) }
void logWarning(const char* fmt, ...) { STAGE_LOG_BODY(LogLevel::Warning) }
void logError(const char* fmt, ...){STAGE_LOG_BODY(LogLevel::Error)}

LogSink setLogSink(LogSink s) {
    LogSink old = sink();
    // An empty function is never stored, so logLine() can call the sink without a test.
    sink() = s ? std::move(s) : LogSink(defaultSink);
    return old;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

} // namespace stage
