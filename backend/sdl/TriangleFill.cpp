/*
 * Draws textured, tinted triangles and plain rectangles on the CPU into 8-bit RGBA rows. For a
 * triangle, three edge functions decide which pixels of a row are inside, and the same values
 * serve as weights for the texel position and the corner colours. Whole-number steppers then carry
 * those along the row without a division per pixel for the interpolation. Source colours are taken
 * as straight alpha and multiplied by alpha just before they are blended. Clip rectangles are
 * half-open: the right and bottom edges are not drawn.
 */
#include "backend/sdl/TriangleFill.h"

#include <algorithm>
#include <cstdlib>

namespace stage {

namespace {

using i64 = long long;

struct Point {
    int x, y;
};

// Corners are kept in half pixels, as SDL does.
constexpr int kFixedBits = 1;

// Twice the signed area of a, b and (cx, cy). With y down it is positive when the three run
// clockwise: (0,0), (2,0), (0,2) gives 2 × 2 - 0 = 4. The products are 64-bit because int could
// overflow.
i64 cross(const Point& a, const Point& b, int cx, int cy) {
    return static_cast<i64>(b.x - a.x) * (cy - a.y) - static_cast<i64>(b.y - a.y) * (cx - a.x);
}

// Tells whether pixels exactly on the edge a-b belong to this triangle. Two triangles sharing an
// edge run along it in opposite directions, so just one of them gets those pixels, with no gap and
// no double blending.
bool isTopLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// C's division rounds toward zero, so negative inexact results are moved down one: -7 / 2 gives -3
// and then -4.
i64 floorDiv(i64 a, i64 b) { // b > 0
    i64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// num / den rounded toward zero (as C's division), stepped by `step` per pixel without dividing.
struct Stepper {
    // The exact value is q + r / den with 0 <= r < den, where q is rounded down. `dr` lies in the
    // same range, so one carry per step is enough. Starting at 5 with step 3 over 4 gives q = 1, r
    // = 1; the next step makes r = 4, which carries to q = 2, r = 0, that is 8 / 4.
    i64 q = 0, r = 0, dq = 0, dr = 0, den = 1;
    void start(i64 num, i64 stepBy, i64 denominator) {
        den = denominator;
        q = floorDiv(num, den);
        r = num - q * den;
        dq = floorDiv(stepBy, den);
        dr = stepBy - dq * den;
    }
    // A negative value with a remainder goes up one to round toward zero: -7 / 2 is held as q =
    // -4, r = 1 and reads as -3.
    int value() const { return static_cast<int>(q < 0 && r != 0 ? q + 1 : q); }
    void next() {
        q += dq;
        r += dr;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
};

// The first and last x in [0, width) where `row + x * dx + bias >= 0`; first > last when none.
void span(i64 row, i64 dx, i64 bias, int width, int& first, int& last) {
    const i64 v = row + bias;
    if (dx == 0) {
        if (v < 0) first = width, last = -1;
        return;
    }
    if (dx > 0) first = static_cast<int>(std::max<i64>(first, -floorDiv(v, dx))); // ceil(-v / dx)
    else last = static_cast<int>(std::min<i64>(last, floorDiv(v, -dx)));
}

} // namespace

void fillTexturedTriangle(const PixelRows& dst, int clipX0, int clipY0, int clipX1, int clipY1, const PixelRows& src,
                          const TileVertex& va, const TileVertex& vb, const TileVertex& vc, FillBlend blend,
                          bool grey) {
    if (!dst.pixels || !src.pixels || src.width <= 0 || src.height <= 0) return;
    const TileVertex* v[3] = {&va, &vb, &vc};
    Point d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        // Positions are cut to whole pixels before scaling, so 10.7 becomes 20 half pixels.
        // Corners are thus even and pixel centres odd.
        d[i] = {static_cast<int>(v[i]->x) * (1 << kFixedBits), static_cast<int>(v[i]->y) * (1 << kFixedBits)};
        s[i] = {static_cast<int>(v[i]->u * static_cast<float>(src.width)),
                static_cast<int>(v[i]->v * static_cast<float>(src.height))};
    }
    i64 area = cross(d[0], d[1], d[2].x, d[2].y);
    // A triangle without area covers nothing, and `area` is the divisor of every stepper below.
    if (area == 0) return;

    // The pixels of the corners' box, cut to the picture and the clip.
    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    int rx = minX >> kFixedBits, ry = minY >> kFixedBits;
    int rw = (maxX - minX) >> kFixedBits, rh = (maxY - minY) >> kFixedBits;
    if (rw <= 0 || rh <= 0) return;
    const int bx0 = std::max({rx, 0, clipX0}), by0 = std::max({ry, 0, clipY0});
    const int bx1 = std::min({rx + rw, dst.width, clipX1}), by1 = std::min({ry + rh, dst.height, clipY1});
    if (bx1 <= bx0 || by1 <= by0) return;
    rx = bx0, ry = by0, rw = bx1 - bx0, rh = by1 - by0;

    // Texel corners at the far edge of the region step back one, so the far edge is never read past.
    {
        const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
        const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
        for (Point& p : s) {
            // With u from 0 to 1 on a texture 64 wide, the corner at 64 becomes 63. When all three
            // corners share a coordinate there is no far edge, and it stays.
            if (sMaxX > sMinX && p.x == sMaxX) --p.x;
            if (sMaxY > sMinY && p.y == sMaxY) --p.y;
        }
    }

    const bool clockwise = area > 0;
    area = std::llabs(area);
    const int sign = clockwise ? 1 : -1;
    // Change of each edge function per pixel, to the right (the y differences) and down (the x
    // differences). The 2 is one pixel in half pixels; `sign` makes the inside positive for either
    // winding.
    const i64 d2d1y = sign * static_cast<i64>(d[1].y - d[2].y) * 2,
              d0d2y = sign * static_cast<i64>(d[2].y - d[0].y) * 2;
    const i64 d1d0y = sign * static_cast<i64>(d[0].y - d[1].y) * 2;
    const i64 d1d2x = sign * static_cast<i64>(d[2].x - d[1].x) * 2,
              d2d0x = sign * static_cast<i64>(d[0].x - d[2].x) * 2;
    const i64 d0d1x = sign * static_cast<i64>(d[1].x - d[0].x) * 2;
    const int px = rx * 2 + 1, py = ry * 2 + 1; // the first pixel's centre
    i64 w0Row = sign * cross(d[1], d[2], px, py), w1Row = sign * cross(d[2], d[0], px, py);
    i64 w2Row = sign * cross(d[0], d[1], px, py);
    // The values are whole numbers, so a bias of -1 turns "at least 0" into "more than 0" and
    // leaves out pixels on edges that are not top or left.
    const i64 bias0 = isTopLeft(d[1], d[2], clockwise) ? 0 : -1, bias1 = isTopLeft(d[2], d[0], clockwise) ? 0 : -1;
    const i64 bias2 = isTopLeft(d[0], d[1], clockwise) ? 0 : -1;

    // The three weights add up to `area`, so the third can be left out: w0·s0 + w1·s1 + w2·s2
    // equals w0·(s0 - s2) + w1·(s1 - s2) + s2·area.
    const i64 s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
    const i64 s2xArea = s[2].x * area, s2yArea = s[2].y * area;

    const uint8_t c[3][4] = {{va.r, va.g, va.b, va.a}, {vb.r, vb.g, vb.b, vb.a}, {vc.r, vc.g, vc.b, vc.a}};
    // Equal corner colours need no interpolation, and a factor of 255 changes nothing, so those
    // steps are skipped when they have no effect.
    bool uniform = true, modColour = false, modAlpha = false;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) uniform = uniform && c[i][k] == c[0][k];
        modColour = modColour || c[i][0] != 255 || c[i][1] != 255 || c[i][2] != 255;
        modAlpha = modAlpha || c[i][3] != 255;
    }

    Stepper sx, sy, col[4];
    for (int y = 0; y < rh; ++y, w0Row += d1d2x, w1Row += d2d0x, w2Row += d0d1x) {
        int first = 0, last = rw - 1;
        span(w0Row, d2d1y, bias0, rw, first, last);
        span(w1Row, d0d2y, bias1, rw, first, last);
        span(w2Row, d1d0y, bias2, rw, first, last);
        if (first > last) continue;
        // The weights are moved to the row's first inside pixel, where the steppers start; pixels
        // left of it are never visited.
        const i64 w0 = w0Row + first * d2d1y, w1 = w1Row + first * d0d2y, w2 = w2Row + first * d1d0y;
        sx.start(w0 * s20x + w1 * s21x + s2xArea, d2d1y * s20x + d0d2y * s21x, area);
        sy.start(w0 * s20y + w1 * s21y + s2yArea, d2d1y * s20y + d0d2y * s21y, area);
        unsigned mod[4] = {c[0][0], c[0][1], c[0][2], c[0][3]};
        if (!uniform)
            for (int k = 0; k < 4; ++k)
                col[k].start(w0 * c[0][k] + w1 * c[1][k] + w2 * c[2][k],
                             d2d1y * c[0][k] + d0d2y * c[1][k] + d1d0y * c[2][k], area);
        uint8_t* out = dst.pixels + static_cast<std::ptrdiff_t>(ry + y) * dst.pitch +
                       static_cast<std::ptrdiff_t>(rx + first) * 4;
        for (int x = first; x <= last; ++x, out += 4) {
            // A texel position outside the texture takes the nearest edge texel, so no read leaves
            // the source.
            const int tx = std::clamp(sx.value(), 0, src.width - 1), ty = std::clamp(sy.value(), 0, src.height - 1);
            sx.next();
            sy.next();
            const uint8_t* t = src.pixels + static_cast<std::ptrdiff_t>(ty) * src.pitch + tx * 4;
            unsigned r = t[0], g = t[1], b = t[2], a = t[3];
            // The weights add up to 256, so white stays 255, and the 128 rounds to nearest. Grey
            // is made before the tint, so vertex colours still show on it.
            if (grey) r = g = b = (r * 77u + g * 150u + b * 29u + 128u) >> 8;
            if (!uniform)
                for (int k = 0; k < 4; ++k) {
                    mod[k] = static_cast<unsigned>(col[k].value());
                    col[k].next();
                }
            if (modColour) {
                r = r * mod[0] / 255;
                g = g * mod[1] / 255;
                b = b * mod[2] / 255;
            }
            if (modAlpha) a = a * mod[3] / 255;
            if (a < 255) {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            if (blend == FillBlend::Blend) {
                // Colour was multiplied by alpha above, so it is at most `a` and the sum cannot
                // pass 255. A channel of 200 at alpha 128 becomes 100; over 50 it gives 100 + 127
                // × 50 / 255 = 124.
                const unsigned keep = 255 - a;
                out[0] = static_cast<uint8_t>(r + keep * out[0] / 255);
                out[1] = static_cast<uint8_t>(g + keep * out[1] / 255);
                out[2] = static_cast<uint8_t>(b + keep * out[2] / 255);
                out[3] = static_cast<uint8_t>(a + keep * out[3] / 255);
            } else {
                // Additive sums stop at 255 instead of wrapping, and the target's alpha is left as
                // it was.
                out[0] = static_cast<uint8_t>(std::min(255u, r + out[0]));
                out[1] = static_cast<uint8_t>(std::min(255u, g + out[1]));
                out[2] = static_cast<uint8_t>(std::min(255u, b + out[2]));
            }
        }
    }
}

void blendRect(const PixelRows& dst, int clipX0, int clipY0, int clipX1, int clipY1, int x, int y, int w, int h,
               uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const int x0 = std::max({x, clipX0, 0}), y0 = std::max({y, clipY0, 0});
    const int x1 = std::min({x + w, clipX1, dst.width}), y1 = std::min({y + h, clipY1, dst.height});
    // An empty or fully clipped rectangle, or one with a negative size, ends here.
    if (!dst.pixels || x1 <= x0 || y1 <= y0) return;
    // The colour is the same for the whole rectangle, so it is multiplied by alpha once. Red 255
    // at alpha 128 gives pr = 128 and keep = 127; over 255 that is 127 + 128 = 255, so the byte
    // does not wrap.
    const unsigned keep = 255u - a, pr = r * a / 255u, pg = g * a / 255u, pb = b * a / 255u;
    for (int yy = y0; yy < y1; ++yy) {
        uint8_t* out = dst.pixels + static_cast<std::ptrdiff_t>(yy) * dst.pitch + static_cast<std::ptrdiff_t>(x0) * 4;
        for (int xx = x0; xx < x1; ++xx, out += 4) {
            out[0] = static_cast<uint8_t>(keep * out[0] / 255 + pr);
            out[1] = static_cast<uint8_t>(keep * out[1] / 255 + pg);
            out[2] = static_cast<uint8_t>(keep * out[2] / 255 + pb);
            out[3] = static_cast<uint8_t>(keep * out[3] / 255 + a);
        }
    }
}

} // namespace stage
