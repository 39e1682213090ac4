/*
 * Swaps the engine's log sink for one that stores each line in memory while the object lives, so a
 * test can search what was logged; the earlier sink comes back on destruction.
 */
#pragma once

#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace stage::test {

/// Collects log lines instead of printing them, for tests that expect errors.
class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](LogLevel level, const std::string& line) { lines_.push_back({level, line}); });
    }
    ~LogCapture() { setLogSink(previous_); }
    // The installed sink captures this object's address, and a copy's destructor would put the old
    // sink back while the original is still collecting.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    /// How many lines contain `needle`.
    int count(const std::string& needle) const {
        int n = 0;
        for (const auto& l : lines_)
            if (l.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    std::string all() const {
        std::string out;
        for (const auto& l : lines_) out += l.text + "\n";
        return out;
    }

private:
    LogSink previous_;
    std::vector<Line> lines_;
};

} // namespace stage::test
