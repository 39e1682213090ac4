/*
 * Loads a file into memory in binary mode, checking its type and size before opening it and its
 * size again after reading.
 */
#include "spine/TextFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace spine {

bool readTextFile(const std::string& path, std::string& out, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return fail("no such file");
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    const auto size = std::filesystem::file_size(path, ec);
    // A failed size query is not an error here, because the check after reading still applies the
    // limit.
    if (!ec && size > kMaxTextFileBytes)
        return fail("too large (" + std::to_string(size) + " bytes; at most " + std::to_string(kMaxTextFileBytes) +
                    ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    // Tests the input stream, not ss: an empty file sets failbit on ss but still succeeds with
    // empty text.
    if (in.bad()) return fail("read error");
    out = std::move(ss).str();
    if (out.size() > kMaxTextFileBytes)
        return fail("too large (more than " + std::to_string(kMaxTextFileBytes) + " bytes)");
    return true;
}

} // namespace spine
