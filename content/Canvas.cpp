/*
 * Owns a Cairo surface and its context for the life of a picture and turns the finished drawing
 * into PNG data. Writing runs from straightRgba through encodePng to writePng, which passes on the
 * result of writeFile. Pixels are converted on the way because Cairo stores colours multiplied by
 * alpha.
 */
#include "content/Canvas.h"

#include "content/PngFile.h"

#include <cstdint>
#include <cstdio>

namespace content {

// Sizes below 1 become 1. Members initialise in declaration order, so the surface sees the
// corrected sizes and the context an existing surface.
Canvas::Canvas(int width, int height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)), cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::vector<unsigned char> Canvas::straightRgba() const {
    // Finishes pending drawing before the memory is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> out(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    unsigned char* o = out.data();
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x, o += 4) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // Alpha 0 was handled above, avoiding a division by zero.
            o[0] = static_cast<unsigned char>((r * 255 + a / 2) / a);
            o[1] = static_cast<unsigned char>((g * 255 + a / 2) / a);
            o[2] = static_cast<unsigned char>((b * 255 + a / 2) / a);
            o[3] = static_cast<unsigned char>(a);
        }
    }
    return out;
}

std::vector<unsigned char> Canvas::encodePng() const {
    const std::vector<unsigned char> rgba = straightRgba();
    return content::encodePng(width_, height_, rgba.data());
}

bool Canvas::writePng(const std::string& path) const {
    const std::vector<unsigned char> png = encodePng();
    if (png.empty()) {
        std::fprintf(stderr, "lumaro-content: cannot encode %s as PNG\n", path.c_str());
        return false;
    }
    return writeFile(path, png);
}

} // namespace content
