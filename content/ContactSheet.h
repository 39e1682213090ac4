#pragma once
#include <string>

namespace content {

/// Draws every PNG under `dir` (atlas pages included) in a grid of labelled cells on a checkerboard, and writes
/// the sheet to `out`. Returns false (logged) when nothing could be read or written.
bool writeContactSheet(const std::string& dir, const std::string& out);

}  // namespace content
