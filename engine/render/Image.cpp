/*
 * Converts between PNG data and an RGBA8 pixel buffer through libpng's simplified API. Loading a
 * file reads all its bytes and hands them to the in-memory decoder, which first resets the picture
 * and fills it only after a complete decode. Saving passes the existing buffer straight to libpng.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace stage {

// The size is clamped before the buffer is allocated, so Image(-3, 5) has width 0 and no pixels.
Image::Image(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

const char* Image::sniffFormat(const uint8_t* data, std::size_t size) {
    // The length test comes first so that short input is not read past its end.
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return "png";
    if (size >= 4 && (std::memcmp(data, "MM\0*", 4) == 0 || std::memcmp(data, "II*\0", 4) == 0)) return "tiff";
    return "";
}

bool Image::decodePng(const uint8_t* data, std::size_t size, const std::string& name) {
    *this = Image();
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        logError("%s: not a readable PNG (%s)", name.c_str(), img.message);
        return false;
    }
    // Guard against absurd headers before allocating.
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
        logError("%s: PNG size %ux%u is out of range", name.c_str(), img.width, img.height);
        // An early exit must release the read state libpng allocated when it parsed the header.
        png_image_free(&img);
        return false;
    }
    // Set after the header read, which fills in the file's own format, and before the buffer is
    // sized from it: 100 x 50 needs 20000 bytes.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
        logError("%s: damaged PNG (%s)", name.c_str(), img.message);
        png_image_free(&img);
        return false;
    }
    width_ = static_cast<int>(img.width);
    height_ = static_cast<int>(img.height);
    pixels_ = std::move(out);
    return true;
}

bool Image::loadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *this = Image();
        logError("%s: cannot open the picture file", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file gives zero bytes and fails in the decoder.
    return decodePng(bytes.data(), bytes.size(), path);
}

bool Image::savePng(const std::string& path) const {
    if (isEmpty()) {
        logError("%s: nothing to write (empty picture)", path.c_str());
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width_);
    img.height = static_cast<png_uint_32>(height_);
    img.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&img, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        logError("%s: cannot write PNG (%s)", path.c_str(), img.message);
        return false;
    }
    return true;
}

} // namespace stage
