#pragma once
#include <string>

namespace content {

/// Draws the pack's pet in every skin of its skeleton, three times each: with every hospital complaint, dirty
/// for the toilet (with the kitchen's crumbs), and with the feet close-up's spots. Writes the sheet to `out`.
bool writePetSheet(const std::string& packDir, const std::string& out);

}  // namespace content
