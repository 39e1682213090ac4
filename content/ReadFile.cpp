/*
 * Checks that the path is a regular file, then reads it in binary through a string stream, so
 * bytes arrive unconverted.
 */
#include "content/ReadFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace content {

bool readWholeFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace content
