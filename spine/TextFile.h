#pragma once

#include <cstddef>
#include <string>

namespace spine {

/// Larger skeleton and atlas files are refused before they are read.
constexpr std::size_t kMaxTextFileBytes = std::size_t(64) << 20;

/// Reads a whole regular file into `out`. False when it cannot be opened or read, is not a regular
/// file (never waits on a FIFO) or is larger than `kMaxTextFileBytes`; `*why`, when given, says which.
bool readTextFile(const std::string& path, std::string& out, std::string* why = nullptr);

} // namespace spine
