#pragma once
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace content {

/// One picture being drawn: a Cairo image surface (premultiplied ARGB32) with its context. Pixel
/// coordinates, origin top-left, y down. Starts fully transparent.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Straight-alpha RGBA8 copy of the pixels (un-premultiplied), top row first.
    std::vector<unsigned char> straightRgba() const;
    std::vector<unsigned char> encodePng() const;
    /// Writes the picture as a PNG (folders are created). Logs and returns false on failure.
    bool writePng(const std::string& path) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

using CanvasPtr = std::shared_ptr<Canvas>;

} // namespace content
