#pragma once
// Small Cairo drawing helpers shared by every picture: shapes, fills with a darker outline, soft highlights.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace content::draw {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

/// 0xRRGGBB (opaque) or with an explicit alpha 0..1.
Rgba rgb(uint32_t hex, double alpha = 1.0);
/// The colour scaled toward black (f < 1) or toward white (f > 1, f - 1 of the way).
Rgba shade(Rgba c, double f);

void set(cairo_t* cr, Rgba c);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg = -90);
void heart(cairo_t* cr, double cx, double cy, double size);

/// Fills the current path with a top-to-bottom gradient from a lighter to a darker `c`, then strokes it with
/// a dark outline of `lineWidth` (0: no outline). Clears the path.
void fillShaded(cairo_t* cr, Rgba c, double lineWidth = 4);
/// Flat fill, optional outline in `outline`.
void fillFlat(cairo_t* cr, Rgba c, double lineWidth = 0, Rgba outline = {0, 0, 0, 1});
/// Fills the rectangle with a vertical gradient from `top` (at y) to `bottom` (at y + h).
void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom);
/// A white glossy oval near the top-left of a shape.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);
/// Bold centred text (DejaVu Sans Bold), outlined.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgba fill, Rgba outline,
          double outlineWidth = 0);
/// A friendly cartoon face (eyes + smile) centred at (cx, cy) of the given width.
void face(cairo_t* cr, double cx, double cy, double w);

} // namespace content::draw
