#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stage {

/// A picture in memory: tightly packed 8-bit RGBA rows, top row first, straight alpha unless
/// `premultiplied` says otherwise. Decoding and encoding use PNG only.
class Image {
  public:
    Image() = default;
    /// A transparent black picture; sizes below 0 count as 0.
    Image(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    bool isPremultiplied() const { return premultiplied_; }
    void setPremultiplied(bool p) { premultiplied_ = p; }

    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Pointer to the pixel at (x, y); the caller keeps within bounds.
    uint8_t* at(int x, int y) { return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4; }
    const uint8_t* at(int x, int y) const { return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4; }

    /// Decodes PNG bytes (any colour type; grey, palette and 16-bit are expanded to RGBA8).
    /// On failure logs `name` and the reason and returns false, leaving this picture empty.
    bool decodePng(const uint8_t* data, std::size_t size, const std::string& name);
    bool loadPngFile(const std::string& path);
    /// Writes a PNG (RGBA8). Logs the path and reason on failure.
    bool savePng(const std::string& path) const;

    /// Which picture format some bytes start with: "png", "tiff", or "" when unknown.
    static const char* sniffFormat(const uint8_t* data, std::size_t size);

  private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

} // namespace stage
