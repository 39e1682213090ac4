/*
 * Draws shapes, shaded fills, text and a face on a Cairo context. The shape helpers only add to
 * the current path, and a later fill or stroke paints and clears it, so a caller lays down a shape
 * first and then calls fillShaded() or fillFlat(). Colours travel as Rgba values from 0 to 1. Most
 * helpers leave their source and line settings on the context, so set these again before drawing
 * directly.
 */
#include "content/Draw.h"

#include <algorithm>
#include <cmath>

namespace content::draw {

// Bits above the lowest 24 are ignored, so alpha comes only from the second argument. 0xff8000
// gives red 1, green 128/255 and blue 0.
Rgba rgb(uint32_t hex, double alpha) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

Rgba shade(Rgba c, double f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    // With f = 1.25 a channel of 0.4 moves a quarter of the way to 1 and becomes 0.55. From f = 2
    // on the result is plain white; alpha never changes.
    const double t = std::min(1.0, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

void set(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the start of
    // the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the whole context into an error state. Nothing is added to the path
    // in this case.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path survives the restore while the scaling does not, so a later outline has an even
    // width instead of a stretched one.
    cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps the corners from overlapping: a 100 x 20 box with r = 30 gets r = 10 and round ends.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Each arc is joined to the one before by a straight line, which draws the sides; the order of
    // the corners therefore matters.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Five points make ten corners 36 degrees apart, outer and inner in turn. As y grows
        // downward, a rotation of -90 puts the first tip at the top.
        const double a = (rotationDeg + i * 180.0 / points) * M_PI / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void fillShaded(cairo_t* cr, Rgba c, double lineWidth) {
    double x1, y1, x2, y2;
    // Must be read while the path still exists, since filling clears it. The gradient then spans
    // exactly the height of the shape.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    const Rgba hi = shade(c, 1.25), lo = shade(c, 0.82);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, g);
    if (lineWidth > 0) {
        // Keeps the path so the outline can follow the same edge, half of it lying over the fill.
        cairo_fill_preserve(cr);
        set(cr, shade(c, 0.5));
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to the pattern, so only ours is released here.
    cairo_pattern_destroy(g);
}

void fillFlat(cairo_t* cr, Rgba c, double lineWidth, Rgba outline) {
    set(cr, c);
    if (lineWidth > 0) {
        cairo_fill_preserve(cr);
        set(cr, outline);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    // Joins whatever path is pending, so call this with an empty path or the old shape is filled
    // too.
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    ellipse(cr, cx, cy, rx, ry);
    set(cr, {1, 1, 1, alpha});
    cairo_fill(cr);
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgba fill, Rgba outline,
          double outlineWidth) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the inked box, not the advance width. With cx = 100, width 40 and bearing 2 the pen
    // starts at 78, so the ink runs from 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    // Stroked before the fill, which then covers the inner half; about half of `outlineWidth`
    // stays visible.
    if (outlineWidth > 0) {
        set(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void face(cairo_t* cr, double cx, double cy, double w) {
    const double e = w * 0.12;
    // For w = 100 the eyes have radius 12 and sit 22 to each side and 8 above the centre. Both
    // highlights shift to the upper left, so they are not mirrored.
    for (int side : {-1, 1}) {
        circle(cr, cx + side * w * 0.22, cy - w * 0.08, e);
        fillFlat(cr, rgb(0x2b2b3a));
        circle(cr, cx + side * w * 0.22 - e * 0.3, cy - w * 0.08 - e * 0.35, e * 0.35);
        fillFlat(cr, rgb(0xffffff));
    }
    cairo_new_path(cr);
    // Runs from 27 to 153 degrees, which is the lower part of the circle because y grows downward,
    // hence a smile.
    cairo_arc(cr, cx, cy + w * 0.05, w * 0.2, 0.15 * M_PI, 0.85 * M_PI);
    set(cr, rgb(0x2b2b3a));
    cairo_set_line_width(cr, std::max(2.0, w * 0.05));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace content::draw
