/*
 * Draws small pictures of complaints in code and hands them out by key. complaintPicture looks the
 * key up in a static table that holds a size and a paint routine for each picture, then has the
 * routine drawn at that size. The routines share three helpers for insects, scribbled hair and
 * irregular blotches. Later shapes cover earlier ones, so the order of calls inside a routine
 * matters. Positions are mostly fractions of the size, while many line widths and dot radii are
 * plain pixels, so a new size also changes the proportions.
 */
#include "content/ComplaintArt.h"

#include "content/Pictures.h"

#include <cmath>
#include <functional>
#include <map>

namespace content {
namespace {

using namespace draw;

// r is half the body's length; the head reaches up to cy - 1.4 r and the legs out to 1.3 r on both
// sides. Legs come in pairs, so an odd count loses one. Pairs sit 0.5 r apart from cy - 0.5 r: six
// legs end with a pair at cy + 0.5 r, eight add one at cy + r.
void bug(cairo_t* cr, double cx, double cy, double r, Rgba body, int legs) {
    set(cr, rgb(0x2a2320));
    cairo_set_line_width(cr, std::max(1.5, r * 0.18));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < legs / 2; ++i) {
        const double y = cy - r * 0.5 + i * r * 0.5;
        cairo_move_to(cr, cx - r * 0.6, y);
        cairo_line_to(cr, cx - r * 1.3, y + r * 0.2);
        cairo_move_to(cr, cx + r * 0.6, y);
        cairo_line_to(cr, cx + r * 1.3, y + r * 0.2);
    }
    cairo_stroke(cr);
    // The body goes over the legs so that the inner ends of the first three pairs, at 0.6 r,
    // disappear beneath it.
    ellipse(cr, cx, cy, r * 0.75, r);
    fillShaded(cr, body, std::max(1.0, r * 0.12));
    circle(cr, cx, cy - r * 1.0, r * 0.4);
    fillFlat(cr, rgb(0x2a2320));
}

// Moves a centre from 0.12 w to 0.88 w while circling it, which draws a row of loops. A turn has
// 12 segments of 30 degrees. The points stay within 0.02 w to 0.98 w and 0.18 h to 0.82 h, before
// the line width is added. loops must be above 0, since it is a divisor.
void scribble(cairo_t* cr, double w, double h, uint32_t colour, int loops, double phase) {
    set(cr, rgb(colour));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.1, h * 0.6);
    for (int i = 0; i <= loops * 12; ++i) {
        // The cast is needed: integer division would give 0 up to the last point and the curve
        // would not travel.
        const double t = double(i) / (loops * 12);
        const double a = t * loops * 2 * M_PI + phase;
        cairo_line_to(cr, w * (0.12 + 0.76 * t) + std::cos(a) * w * 0.1, h * 0.5 + std::sin(a) * h * 0.32);
    }
    cairo_stroke(cr);
}

// Draws a closed outline with 11 corners whose distance from the centre varies between 0.44 and
// 1.0 of the full radius. The sine of three times the angle makes three bulges, and seed turns
// them, so equal seeds give equal shapes. For 64 x 48 and seed 1, the first corner has k = 0.72 +
// 0.28 * 0.84 = 0.96 and lies at about (59.5, 24).
void splat(cairo_t* cr, double w, double h, Rgba c, unsigned seed) {
    cairo_new_path(cr);
    const int n = 11;
    // i = n comes back to the first corner, since the angle has gone round once and the sine three
    // times.
    for (int i = 0; i <= n; ++i) {
        const double a = i * 2 * M_PI / n;
        const double k = 0.72 + 0.28 * std::sin(a * 3 + seed);
        const double x = w / 2 + std::cos(a) * w * 0.45 * k, y = h / 2 + std::sin(a) * h * 0.45 * k;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fillShaded(cr, c, 2);
}

// Picture size in pixels, with the routine that fills it.
struct Art {
    int w, h;
    Paint paint;
};

// The keys are matched exactly, including capitals and spaces, as in "Thorn" and "sunny plast". If
// a key were entered twice, one of the two pictures would be dropped without an error.
const std::map<std::string, Art>& arts() {
    static const std::map<std::string, Art> table = {
        {"Thorn",
         {56, 56,
          [](cairo_t* cr, double w, double h) {
              // A dark thorn stuck in the fur, with a sore red spot where it went in.
              circle(cr, w * 0.28, h * 0.72, 9);
              fillFlat(cr, rgb(0xe0505a, 0.85));
              // The broad end lies over the sore spot and the point sticks out to the upper right,
              // so the thorn has to be drawn second.
              cairo_move_to(cr, w * 0.1, h * 0.64);
              cairo_line_to(cr, w * 0.95, h * 0.05);
              cairo_line_to(cr, w * 0.36, h * 0.9);
              cairo_close_path(cr);
              fillShaded(cr, rgb(0x6a4a1a), 2);
          }}},
        {"rash",
         {60, 46,
          [](cairo_t* cr, double w, double h) {
              // The see-through patch lets the fur show, while the dots on it are opaque.
              ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.44);
              fillFlat(cr, rgb(0xff8080, 0.55));
              const double dots[][2] = {{0.3, 0.35}, {0.55, 0.3}, {0.7, 0.6}, {0.4, 0.65}, {0.5, 0.48}, {0.22, 0.55}};
              for (const auto& d : dots) {
                  circle(cr, w * d[0], h * d[1], 4.5);
                  fillFlat(cr, rgb(0xd42a3a));
              }
          }}},
        {"tubeComplete",
         {60, 46,
          [](cairo_t* cr, double w, double h) {
              splat(cr, w, h, rgb(0xffffff, 0.95), 2);
              gloss(cr, w * 0.4, h * 0.35, w * 0.15, h * 0.1, 0.8);
          }}},
        {"cut",
         {54, 32,
          [](cairo_t* cr, double w, double h) {
              // A pale halo goes under the wound line so that the skin around it looks sore.
              ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.3);
              fillFlat(cr, rgb(0xff9a9a, 0.7));
              cairo_move_to(cr, w * 0.1, h * 0.6);
              cairo_curve_to(cr, w * 0.35, h * 0.3, w * 0.65, h * 0.7, w * 0.9, h * 0.4);
              set(cr, rgb(0xb0102a));
              cairo_set_line_width(cr, 5);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              cairo_stroke(cr);
          }}},
        {"sunny plast",
         {66, 36,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 3, 3, w - 6, h - 6, 12);
              fillShaded(cr, rgb(0xf5c48a), 2);
              roundRect(cr, w * 0.33, 5, w * 0.34, h - 10, 5);
              fillFlat(cr, rgb(0xfbe6c8));
              for (int i = 0; i < 4; ++i) {
                  // i % 2 picks the row and shifts it sideways, and i / 2, a whole-number
                  // division, moves the second pair 8 px right. At 66 x 36 the holes land at about
                  // (26, 13), (31, 23), (34, 13) and (39, 23), inside the pad that spans 22 to 44.
                  circle(cr, w * (0.4 + 0.07 * (i % 2)) + (i / 2) * 8, h * (0.35 + 0.3 * (i % 2)), 1.6);
                  fillFlat(cr, rgb(0xc08a50));
              }
          }}},
        {"stitch",
         {60, 34,
          [](cairo_t* cr, double w, double h) {
              cairo_move_to(cr, w * 0.08, h / 2);
              cairo_line_to(cr, w * 0.92, h / 2);
              set(cr, rgb(0xc04050));
              cairo_set_line_width(cr, 3);
              // The seam is stroked before the colour changes, because a stroke uses the colour
              // set at that moment.
              cairo_stroke(cr);
              set(cr, rgb(0x202030));
              cairo_set_line_width(cr, 3);
              for (int i = 0; i < 4; ++i) {
                  // Places the threads at 12, 24, 36 and 48 px for a width of 60; each leans 5 px
                  // to either side of its centre.
                  const double x = w * (0.2 + 0.2 * i);
                  cairo_move_to(cr, x - 5, h * 0.15);
                  cairo_line_to(cr, x + 5, h * 0.85);
              }
              cairo_stroke(cr);
          }}},
        {"pimple",
         {36, 36,
          [](cairo_t* cr, double w, double h) {
              circle(cr, w / 2, h / 2, w * 0.44);
              fillShaded(cr, rgb(0xff6a7a), 2);
              circle(cr, w * 0.45, h * 0.42, w * 0.14);
              fillFlat(cr, rgb(0xfff4d0));
          }}},
        {"pimples",
         {36, 36,
          [](cairo_t* cr, double w, double h) {
              for (int i = 0; i < 3; ++i) {
                  // The zigzag puts neighbouring centres about 12.0 px apart at 36 x 36, just
                  // under two radii of 6.12 px, so the spots touch without merging.
                  circle(cr, w * (0.3 + 0.22 * i), h * (0.35 + 0.25 * (i % 2)), w * 0.17);
                  fillShaded(cr, rgb(0xff8a4a), 1.5);
              }
          }}},
        {"SprayRash",
         {76, 54,
          [](cairo_t* cr, double w, double h) {
              splat(cr, w, h, rgb(0x9ad84a, 0.85), 5);
              for (int i = 0; i < 5; ++i) {
                  circle(cr, w * (0.25 + 0.12 * i), h * (0.4 + 0.2 * (i % 2)), 4);
                  fillFlat(cr, rgb(0x5a9a20));
              }
          }}},
        {"trap",
         {84, 52,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 4, h * 0.55, w - 8, h * 0.35, 6);
              fillShaded(cr, rgb(0x8a8f98), 2);
              // Side 1 draws the teeth rising from the top edge of the bar, side 0 those below its
              // bottom edge. Of the seven points the odd ones are tips, which gives three teeth
              // per side.
              for (int side : {0, 1}) {
                  cairo_new_path(cr);
                  for (int i = 0; i <= 6; ++i) {
                      const double x = 8 + i * (w - 16) / 6.0;
                      const double y = side ? h * 0.55 - (i % 2) * 14 : h * 0.9 + (i % 2) * 10;
                      if (i == 0) cairo_move_to(cr, x, y);
                      else cairo_line_to(cr, x, y);
                  }
                  set(cr, rgb(0x4a4f58));
                  cairo_set_line_width(cr, 4);
                  cairo_stroke(cr);
              }
              circle(cr, w / 2, h * 0.3, 8);
              fillFlat(cr, rgb(0xc0c4cc), 2, rgb(0x4a4f58));
          }}},
        {"lice",
         {30, 30, [](cairo_t* cr, double w, double h) { bug(cr, w / 2, h * 0.55, w * 0.26, rgb(0xb09a80), 6); }}},
        {"ticks",
         {34, 34, [](cairo_t* cr, double w, double h) { bug(cr, w / 2, h * 0.55, w * 0.3, rgb(0x5a3020), 8); }}},
        {"insects1",
         {44, 44,
          [](cairo_t* cr, double w, double h) {
              // The wings come first so that the body covers the place where they meet it.
              ellipse(cr, w * 0.3, h * 0.3, w * 0.2, h * 0.14);
              ellipse(cr, w * 0.7, h * 0.3, w * 0.2, h * 0.14);
              fillFlat(cr, rgb(0xe8f4ff, 0.85), 1.5, rgb(0x8090a0));
              ellipse(cr, w / 2, h * 0.6, w * 0.3, h * 0.24);
              fillShaded(cr, rgb(0xffd020), 2);
              for (int i = 0; i < 2; ++i) {
                  cairo_rectangle(cr, w * (0.38 + 0.16 * i), h * 0.4, w * 0.07, h * 0.42);
                  fillFlat(cr, rgb(0x2a2320));
              }
          }}},
        {"insects2",
         {44, 44,
          [](cairo_t* cr, double w, double h) {
              ellipse(cr, w * 0.3, h * 0.32, w * 0.22, h * 0.12);
              ellipse(cr, w * 0.7, h * 0.32, w * 0.22, h * 0.12);
              fillFlat(cr, rgb(0xd0e0f0, 0.8), 1.5, rgb(0x707880));
              bug(cr, w / 2, h * 0.62, w * 0.2, rgb(0x3a4a3a), 6);
              // The eyes must follow bug(), which draws the head. They sit 0.08 w = 3.52 px from
              // the middle, equal to the head's radius of 0.4 * 8.8, and so straddle its edges.
              circle(cr, w * 0.42, h * 0.38, 3);
              circle(cr, w * 0.58, h * 0.38, 3);
              fillFlat(cr, rgb(0xd02020));
          }}},
        {"insects3",
         {44, 44,
          [](cairo_t* cr, double w, double h) {
              circle(cr, w / 2, h * 0.55, w * 0.36);
              fillShaded(cr, rgb(0xe82a2a), 2);
              cairo_move_to(cr, w / 2, h * 0.2);
              cairo_line_to(cr, w / 2, h * 0.9);
              set(cr, rgb(0x1a1a1a));
              cairo_set_line_width(cr, 2);
              cairo_stroke(cr);
              const double spots[][2] = {{0.35, 0.45}, {0.65, 0.45}, {0.33, 0.7}, {0.67, 0.7}};
              for (const auto& s : spots) {
                  circle(cr, w * s[0], h * s[1], 3.5);
                  fillFlat(cr, rgb(0x1a1a1a));
              }
              // Drawn last to cover the upper end of the wing line, which starts at the head's
              // centre.
              circle(cr, w / 2, h * 0.2, w * 0.14);
              fillFlat(cr, rgb(0x1a1a1a));
          }}},
        {"hair1", {72, 52, [](cairo_t* cr, double w, double h) { scribble(cr, w, h, 0x5a3a20, 4, 0); }}},
        {"hair2", {72, 52, [](cairo_t* cr, double w, double h) { scribble(cr, w, h, 0x3a2a1a, 3, 1.5); }}},
        {"hair3", {72, 52, [](cairo_t* cr, double w, double h) { scribble(cr, w, h, 0x7a5030, 5, 3); }}},
        {"leaf",
         {54, 40,
          [](cairo_t* cr, double w, double h) {
              cairo_move_to(cr, w * 0.05, h / 2);
              // The two curves mirror each other about h / 2 and share both end points, so a
              // change to one needs the matching change in the other.
              cairo_curve_to(cr, w * 0.3, h * 0.02, w * 0.75, h * 0.05, w * 0.95, h / 2);
              cairo_curve_to(cr, w * 0.75, h * 0.95, w * 0.3, h * 0.98, w * 0.05, h / 2);
              cairo_close_path(cr);
              fillShaded(cr, rgb(0x5cb83a), 2);
              cairo_move_to(cr, w * 0.1, h / 2);
              cairo_line_to(cr, w * 0.85, h / 2);
              set(cr, rgb(0x2f7a1f));
              cairo_set_line_width(cr, 2);
              cairo_stroke(cr);
          }}},
        {"mud", {64, 48, [](cairo_t* cr, double w, double h) { splat(cr, w, h, rgb(0x7a5030, 0.95), 1); }}},
        {"mud feet",
         {84, 42,
          [](cairo_t* cr, double w, double h) {
              splat(cr, w, h, rgb(0x6a4424, 0.95), 4);
              circle(cr, w * 0.3, h * 0.35, 4);
              circle(cr, w * 0.7, h * 0.6, 3);
              fillFlat(cr, rgb(0x9a7050));
          }}},
        {"dirt",
         {64, 48,
          [](cairo_t* cr, double w, double h) {
              splat(cr, w, h, rgb(0x8a8070, 0.6), 7);
              // Six small specks alternate between two heights; being opaque, they stand out from
              // the see-through blotch.
              for (int i = 0; i < 6; ++i) {
                  circle(cr, w * (0.2 + 0.12 * i), h * (0.3 + 0.35 * (i % 2)), 2.5);
                  fillFlat(cr, rgb(0x4a4030));
              }
          }}},
        {"bubbles on body",
         {74, 62,
          [](cairo_t* cr, double w, double h) {
              // Each row holds centre x, centre y and radius as fractions. The radius is scaled by
              // the width alone, which keeps the bubbles round on a canvas that is not square.
              const double b[][3] = {
                  {0.3, 0.55, 0.24}, {0.62, 0.5, 0.28}, {0.45, 0.28, 0.18}, {0.8, 0.78, 0.14}, {0.2, 0.82, 0.12}};
              for (const auto& c : b) {
                  circle(cr, w * c[0], h * c[1], w * c[2]);
                  fillFlat(cr, rgb(0xeaf6ff, 0.85), 2, rgb(0x8ac4f0));
                  // Shifts the highlight up and to the left by 0.4 and 0.35 of the radius. The
                  // first bubble, centred on (22.2, 34.1) with radius 17.8, gets it at about (16,
                  // 27).
                  gloss(cr, w * (c[0] - c[2] * 0.35), h * c[1] - w * c[2] * 0.4, w * c[2] * 0.3, w * c[2] * 0.2, 0.9);
              }
          }}},
        {"drops",
         {32, 44,
          [](cairo_t* cr, double w, double h) {
              // One curve runs down the right side and the other back up the left. The 2 px gaps
              // at the tip and the bottom leave room for the outline.
              cairo_move_to(cr, w / 2, 2);
              cairo_curve_to(cr, w * 0.9, h * 0.5, w * 0.95, h * 0.95, w / 2, h - 2);
              cairo_curve_to(cr, w * 0.05, h * 0.95, w * 0.1, h * 0.5, w / 2, 2);
              cairo_close_path(cr);
              fillShaded(cr, rgb(0x4aa8ff, 0.9), 2);
              gloss(cr, w * 0.38, h * 0.62, w * 0.1, h * 0.12, 0.8);
          }}},
        {"mouth prop",
         {90, 44,
          [](cairo_t* cr, double w, double h) {
              splat(cr, w, h, rgb(0xe2503a, 0.85), 3);
              for (int i = 0; i < 7; ++i) {
                  circle(cr, w * (0.15 + 0.11 * i), h * (0.25 + 0.5 * (i % 2)), 3.5);
                  fillFlat(cr, rgb(0xf0c070));
              }
          }}},
        {"dust",
         {64, 42,
          [](cairo_t* cr, double w, double h) {
              for (int i = 0; i < 14; ++i) {
                  // The sine spreads the specks between 0.25 h and 0.75 h in a pattern that looks
                  // random but repeats on each build. For i = 1 the speck lies at about (10, 31)
                  // with a radius of 3; radii cycle through 2, 3 and 4.
                  circle(cr, w * (0.1 + 0.06 * i), h * (0.25 + 0.5 * std::fabs(std::sin(i * 1.7))), 2 + (i % 3));
                  fillFlat(cr, rgb(0x9a968c, 0.9));
              }
          }}},
        {"hairs",
         {54, 44,
          [](cairo_t* cr, double w, double h) {
              set(cr, rgb(0x2a2018));
              cairo_set_line_width(cr, 2.5);
              cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
              for (int i = 0; i < 4; ++i) {
                  // Each move starts a separate hair in the same path, so one stroke draws all
                  // four without joining them. The control points lie left and then right of the
                  // root, which bends the hair into an S.
                  cairo_move_to(cr, w * (0.2 + 0.2 * i), h * 0.95);
                  cairo_curve_to(cr, w * (0.1 + 0.2 * i), h * 0.6, w * (0.35 + 0.2 * i), h * 0.35, w * (0.2 + 0.2 * i),
                                 h * 0.05);
              }
              cairo_stroke(cr);
          }}},
        {"bp cuff",
         {90, 60,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 4, 8, w - 8, h - 16, 10);
              fillShaded(cr, rgb(0x3a6ad8), 3);
              cairo_rectangle(cr, w * 0.3, 8, w * 0.4, h - 16);
              fillFlat(cr, rgb(0xd0d8e8, 0.8));
          }}},
        // The mouth close-up.
        {"badBreath",
         {150, 110,
          [](cairo_t* cr, double w, double h) {
              for (int i = 0; i < 6; ++i) {
                  // With centres 18 px apart and a radius of 24 px, the puffs overlap. They are
                  // filled one at a time, so the cloud grows denser where they meet.
                  circle(cr, w * (0.2 + 0.12 * i), h * (0.5 + 0.2 * std::sin(i * 2.1)), w * 0.16);
                  fillFlat(cr, rgb(0xa8d84a, 0.55));
              }
              scribble(cr, w, h, 0x6a9a2a, 3, 0.7);
          }}},
        {"throat",
         {70, 60,
          [](cairo_t* cr, double w, double h) {
              ellipse(cr, w / 2, h / 2, w * 0.44, h * 0.42);
              fillFlat(cr, rgb(0xe02a3a, 0.75));
              for (int i = 0; i < 4; ++i) {
                  circle(cr, w * (0.3 + 0.13 * i), h * (0.4 + 0.2 * (i % 2)), 4);
                  fillFlat(cr, rgb(0xfff0a0));
              }
          }}},
        {"dirtyPatch", {52, 40, [](cairo_t* cr, double w, double h) { splat(cr, w, h, rgb(0xc8a040, 0.9), 6); }}},
        {"hole",
         {36, 36,
          [](cairo_t* cr, double w, double h) {
              circle(cr, w / 2, h / 2, w * 0.4);
              fillFlat(cr, rgb(0x2a1a10), 3, rgb(0x6a4a30));
          }}},
    };
    return table;
}

} // namespace

// Returns null for an unknown key, so callers have to check the result. Nothing is cached here:
// asking twice for a key draws the picture twice.
CanvasPtr complaintPicture(const std::string& key) {
    const auto it = arts().find(key);
    if (it == arts().end()) return nullptr;
    return drawPicture(it->second.w, it->second.h, it->second.paint);
}

} // namespace content
