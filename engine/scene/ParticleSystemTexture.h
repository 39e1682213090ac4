#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

/// The picture embedded in a particle file (`textureImageData`): Base64 text of a gzip stream
/// whose payload is a PNG. Every stage is checked (Base64 alphabet and length, gzip integrity,
/// picture format), so damaged data gives a clear reason instead of a garbled texture.
class ParticleSystemTexture {
  public:
    /// Inflated output beyond this is refused (a real particle picture is a few KB).
    static constexpr std::size_t kMaxInflatedBytes = 16u << 20;

    /// Decodes `text` into `out` (straight alpha). `name` (the particle file) starts every message.
    /// TIFF payloads are reported as unsupported.
    [[nodiscard]] static bool decode(const std::string& text, const std::string& name, Image& out, std::string* error);

    /// Base64 (standard alphabet, '=' padding, whitespace ignored). False on a bad character or length.
    static bool decodeBase64(const std::string& text, std::vector<uint8_t>& out, std::string* error);
    /// A gzip or zlib stream, checked to its end (CRC and length). False with zlib's reason.
    [[nodiscard]] static bool inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string* error);
};

} // namespace stage
