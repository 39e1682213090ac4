#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace support {

/// Captures every log line while it lives (nothing reaches the terminal), then restores the previous sink.
/// Use it around code that is expected to log errors, and assert on what was said.
class LogCapture {
  public:
    struct Line {
        stage::LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// Texts of the error lines (warnings with `warnings()`), in order.
    std::vector<std::string> errors() const { return texts(stage::LogLevel::Error); }
    std::vector<std::string> warnings() const { return texts(stage::LogLevel::Warning); }
    /// True if a line of `level` contains `part`.
    bool has(stage::LogLevel level, const std::string& part) const;
    bool hasError(const std::string& part) const { return has(stage::LogLevel::Error, part); }
    /// True if a debug line equals `line` exactly.
    bool hasDebugLine(const std::string& line) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> texts(stage::LogLevel level) const;
    std::vector<Line> lines_;
    stage::LogSink previous_;
};

} // namespace support
