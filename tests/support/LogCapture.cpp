/*
 * Swaps the log sink for one that appends each line to a vector, and answers every query by
 * scanning that vector from the oldest line on.
 */
#include "support/LogCapture.h"

namespace support {

LogCapture::LogCapture() {
    previous_ = stage::setLogSink([this](stage::LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
}

// Captures must end in the reverse order of their creation, since each puts back the sink it
// found.
LogCapture::~LogCapture() { stage::setLogSink(previous_); }

bool LogCapture::has(stage::LogLevel level, const std::string& part) const {
    for (const Line& l : lines_)
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

bool LogCapture::hasDebugLine(const std::string& line) const {
    for (const Line& l : lines_)
        if (l.level == stage::LogLevel::Debug && l.text == line) return true;
    return false;
}

std::vector<std::string> LogCapture::texts(stage::LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

} // namespace support
