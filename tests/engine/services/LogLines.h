#pragma once

#include "support/LogCapture.h"

#include <string>

namespace stage::test {

/// How many captured lines contain `needle` (for "reported once" checks).
inline int countLines(const support::LogCapture& log, const std::string& needle) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.text.find(needle) != std::string::npos;
    return n;
}

/// Every captured line, for failure messages.
inline std::string allLines(const support::LogCapture& log) {
    std::string out;
    for (const auto& l : log.lines()) out += l.text + "\n";
    return out;
}

} // namespace stage::test
