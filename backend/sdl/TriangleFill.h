#pragma once

#include "backend/sdl/TriangleTiler.h"

#include <cstdint>

namespace stage {

/// RGBA8 pixels in rows (bytes r, g, b, a), `pitch` bytes apart.
struct PixelRows {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

/// How a textured triangle lands on the picture: blended (straight alpha) or added.
enum class FillBlend { Blend, Add };

/// Fills one textured triangle the way SDL 2's software renderer does, pixel for pixel, without its
/// per-pixel divisions: corners are cut to whole pixels and sampled at pixel centres with the top-left
/// rule, the texture is read at the nearest texel of whole-texel corner coordinates, vertex colours
/// are mixed across the triangle and multiply the texel, and the result is blended or added by SDL's
/// integer formulas. Only pixels inside the clip box [x0, x1) × [y0, y1) of `dst` change.
/// Positions are in pixels (y down); `src` is read only. `grey` reads each texel as its luma
/// (0.299/0.587/0.114, alpha kept), as a grey copy of the texture would give.
void fillTexturedTriangle(const PixelRows& dst, int clipX0, int clipY0, int clipX1, int clipY1, const PixelRows& src,
                          const TileVertex& a, const TileVertex& b, const TileVertex& c, FillBlend blend,
                          bool grey = false);

/// Blends one colour over the pixels [x, x + w) × [y, y + h) inside the clip box, the way SDL 2's software
/// renderer fills a blended rectangle: the colour is premultiplied by its alpha, then
/// out = colour + out × (255 − alpha) / 255 per channel, alpha included.
void blendRect(const PixelRows& dst, int clipX0, int clipY0, int clipX1, int clipY1, int x, int y, int w, int h,
               uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace stage
