#pragma once

#include <string>

namespace spine {

/// Reads a whole file into `out`. False when it cannot be opened or read.
bool readTextFile(const std::string& path, std::string& out);

} // namespace spine
