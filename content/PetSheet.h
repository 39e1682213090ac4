#pragma once
#include <string>

namespace content {

/// Draws the pack's pet in every skin of its skeleton, three times each: with every hospital complaint, dirty
/// for the toilet (with the kitchen's crumbs), and with the feet close-up's spots. Writes the sheet to `out`.
/// A non-empty `onlySkin` draws that skin alone.
bool writePetSheet(const std::string& packDir, const std::string& out, const std::string& onlySkin = "");

} // namespace content
