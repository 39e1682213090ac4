#pragma once

#include <string>

namespace support {

/// Compares `actual` with the reference text in `path` and adds a test failure naming the first line
/// that differs (or a missing file). With LUMARO_UPDATE_GOLDEN=1 in the environment the file is
/// (re)written instead and the check passes, so references are refreshed on purpose only.
/// Returns whether they matched (or were written).
bool expectMatchesGolden(const std::string& actual, const std::string& path);

} // namespace support
