/*
 * Compares text with a stored reference, or rewrites the reference when the environment asks for
 * it. On a mismatch it reports only the first differing line from both sides.
 */
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace support {

namespace {

// The index is zero-based. A trailing newline does not open another line, so index 1 of "a\n"
// gives the end marker.
std::string lineAt(const std::string& text, std::size_t index) {
    std::istringstream in(text);
    std::string line;
    for (std::size_t i = 0; std::getline(in, line); ++i)
        if (i == index) return line;
    return "<end of text>";
}

} // namespace

bool expectMatchesGolden(const std::string& actual, const std::string& path) {
    const char* update = std::getenv("LUMARO_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "golden file " << path << " is missing (run with LUMARO_UPDATE_GOLDEN=1 to write it)";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string expected = buf.str();
    if (expected == actual) return true;
    std::size_t line = 0;
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()) && expected[i] == actual[i]; ++i)
        if (expected[i] == '\n') ++line;
    ADD_FAILURE() << path << ": line " << line + 1 << " differs\n  expected: " << lineAt(expected, line)
                  << "\n  actual:   " << lineAt(actual, line);
    return false;
}

} // namespace support
