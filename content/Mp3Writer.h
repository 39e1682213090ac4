#pragma once
#include <string>
#include <vector>

namespace content {

/// Encodes mono float samples (-1 ... 1) at `sampleRate` Hz as a constant-bitrate MP3 with an Info (LAME)
/// tag in the first frame, so decoders know the exact length. Returns false (logged) on failure.
bool writeMp3(const std::string& path, const std::vector<float>& samples, int sampleRate = 44100);

} // namespace content
