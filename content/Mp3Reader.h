#pragma once
#include <string>
#include <vector>

namespace content {

/// Decodes a mono MP3 to float samples, without the encoder's delay and padding when its Info tag names them
/// (so the length is the one the game hears). Empty, with `error` set, when the file cannot be decoded.
std::vector<float> readMp3(const std::string& path, std::string* error);

} // namespace content
