#pragma once
#include <string>

namespace content {

/// Reads a whole regular file into `out`; false (and `out` untouched) when it is missing or unreadable.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace content
