#pragma once
#include <string>

namespace content {

/// Reads a whole regular file into `out`; false (and `out` untouched) when it is missing or unreadable.
/// For the generator's own tools; the content check reads through the engine (FileUtils::readFile).
bool readWholeFile(const std::string& path, std::string& out);

} // namespace content
