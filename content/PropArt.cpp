/*
 * Draws the picture of each hospital tool, bathroom item, food and toy with cairo calls, and hands
 * it out by name together with its size and tip point. A table built once maps a name to a width,
 * a height, a drawing function and the tip's x and y; the lookup copies out the matching entry, or
 * makes a labelled placeholder card for an unknown name. The drawing functions keep no state of
 * their own: they work on the cairo context and size they are given, and share a few helpers for
 * strokes, polygons and repeated shapes. Later shapes paint over earlier ones, so the order of
 * calls inside a picture decides which joints and edges stay hidden.
 */
#include "content/PropArt.h"

#include <cmath>
#include <map>

namespace content {
namespace {

using namespace draw;

// Strokes one straight segment with round ends, which reach half the width past both points. It
// does not clear the path first, so anything still pending on the context would be stroked along
// with it; call it only when the last shape has been painted. Colour, width and cap stay set on
// the context afterwards.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgba c, double width) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    set(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Stroking also empties the path, so the next shape starts from nothing.
    cairo_stroke(cr);
}

// Builds a closed polygon as the current path but paints nothing; the caller must follow it with a
// fill or stroke.
void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
    // Drops any leftover path, so the polygon is the only thing the caller's next fill covers.
    cairo_new_path(cr);
    bool first = true;
    for (const auto& [x, y] : pts) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// A syringe pointing left; `fluid` colours the barrel.
void syringe(cairo_t* cr, double w, double h, uint32_t fluid) {
    // The needle is drawn first and runs slightly under the barrel. At w = 200 it ends at x = 60
    // while the barrel starts at 56, so the barrel paints over the joint.
    line(cr, 6, h / 2, w * 0.3, h / 2, rgb(0x9aa0aa), 4);
    roundRect(cr, w * 0.28, h * 0.3, w * 0.45, h * 0.4, 6);
    fillFlat(cr, rgb(0xeef6ff, 0.9), 3, rgb(0x6a7a90));
    // The fluid starts just inside the barrel and fills only part of it: at w = 200 it spans 60 to
    // 116 in a barrel spanning 56 to 146.
    roundRect(cr, w * 0.3, h * 0.36, w * 0.28, h * 0.28, 4);
    fillFlat(cr, rgb(fluid, 0.85));
    // Four graduation marks hang from the barrel's top edge. At w = 200 they fall at x = 76, 92,
    // 108 and 124.
    for (int i = 1; i < 5; ++i)
        line(cr, w * (0.3 + 0.08 * i), h * 0.3, w * (0.3 + 0.08 * i), h * 0.42, rgb(0x6a7a90), 2);
    cairo_rectangle(cr, w * 0.73, h * 0.44, w * 0.17, h * 0.12);
    fillFlat(cr, rgb(0xc0c8d0), 2, rgb(0x6a7a90));
    // The thumb plate overlaps the end of the rod: at w = 200 the rod runs from 146 to 180 and the
    // plate starts at 176.
    roundRect(cr, w * 0.88, h * 0.25, w * 0.08, h * 0.5, 4);
    fillShaded(cr, rgb(0x4a9be8), 2);
}

// Tweezers with their points at the left.
void tweezers(cairo_t* cr, double w, double h, uint32_t colour) {
    // The two arms mirror each other about h / 2 (0.48 and 0.52, 0.2 and 0.8, 0.3 and 0.7), so a
    // change to one needs the matching change in the other. Both start at x = 6 near mid-height,
    // which is where the table entries using this helper put their tip.
    poly(cr, {{6, h * 0.48}, {w * 0.9, h * 0.2}, {w * 0.95, h * 0.3}, {w * 0.15, h * 0.5}});
    fillShaded(cr, rgb(colour), 2.5);
    poly(cr, {{6, h * 0.52}, {w * 0.9, h * 0.8}, {w * 0.95, h * 0.7}, {w * 0.15, h * 0.5}});
    fillShaded(cr, rgb(colour), 2.5);
    roundRect(cr, w * 0.8, h * 0.18, w * 0.18, h * 0.64, 10);
    fillShaded(cr, rgb(0xff7a4a), 3);
}

// Draws a bottle inside the box whose top left corner is x, y. Every part is a fraction of w and
// h, so callers can place and scale it freely, but the outline widths stay fixed.
void bottle(cairo_t* cr, double x, double y, double w, double h, uint32_t colour, uint32_t cap) {
    roundRect(cr, x + w * 0.3, y, w * 0.4, h * 0.2, 4);
    fillShaded(cr, rgb(cap), 2);
    // The body begins at 18% of the height while the cap reaches down to 20%, so the body covers
    // the cap's lower edge and no gap shows.
    roundRect(cr, x, y + h * 0.18, w, h * 0.82, w * 0.25);
    fillShaded(cr, rgb(colour), 3);
    roundRect(cr, x + w * 0.15, y + h * 0.45, w * 0.7, h * 0.3, 4);
    fillFlat(cr, rgb(0xffffff, 0.85));
    gloss(cr, x + w * 0.3, y + h * 0.3, w * 0.12, h * 0.06, 0.5);
}

// Draws seven upright bristles at 10% to 88% of the width, 13% apart. The strokes are 5 wide, so w
// must be above about 38 for them to stay separate; at w = 44 the step is 5.72 and the gaps are
// under one unit. Round ends add 2.5 above y and below y + h.
void brushHead(cairo_t* cr, double x, double y, double w, double h, uint32_t bristles) {
    for (int i = 0; i < 7; ++i)
        line(cr, x + w * (0.1 + 0.13 * i), y, x + w * (0.1 + 0.13 * i), y + h, rgb(bristles), 5);
}

// Placeholder picture: a card filling the canvas with a 4 unit margin and the name in the middle.
// The text size is fixed at 18, so the name does not shrink to fit a small card.
void labelled(cairo_t* cr, double w, double h, const std::string& name) {
    roundRect(cr, 4, 4, w - 8, h - 8, 14);
    fillShaded(cr, rgb(0x9ad0f5), 3);
    text(cr, name, w / 2, h / 2, 18, rgb(0x1a2a4a), rgb(0xffffff), 3);
}

// Food and toys sit centred; their tips are the middle of the picture.
const std::map<std::string, PropArt>& table() {
    // Built on the first call and shared by later ones. Each entry is width, height, drawing
    // function, tip x, tip y, with the tip measured in the same units as the size, so resizing an
    // entry means moving its tip too. Keys are matched exactly, including case, spaces and
    // spelling such as "Baloon" or "seezer"; a changed key sends its callers to the placeholder.
    // Keys must be unique, since a map keeps just one entry for each.
    static const std::map<std::string, PropArt> t = {
        // --- hospital tools ---
        {"EPTool", {180, 70, [](cairo_t* cr, double w, double h) { tweezers(cr, w, h, 0xb8c0cc); }, 8, 35}},
        {"LiceRemover",
         {180, 80,
          [](cairo_t* cr, double w, double h) {
              tweezers(cr, w, h, 0x8ad05a);
              circle(cr, w * 0.6, h * 0.5, 9);
              fillFlat(cr, rgb(0xffffff), 2, rgb(0x4a8a2a));
          },
          8, 40}},
        {"ticks remover",
         {170, 70,
          [](cairo_t* cr, double w, double h) {
              tweezers(cr, w, h, 0xe0b040);
              // In cairo's downward y axis, the angles from 0.5 pi to 1.5 pi sweep from the bottom
              // through the left to the top, giving a hook open to the right. Centre 16 and radius
              // 10 put its leftmost point at x = 6, where the arms meet.
              cairo_arc(cr, 16, h / 2, 10, M_PI * 0.5, M_PI * 1.5);
              set(cr, rgb(0x7a6020));
              cairo_set_line_width(cr, 4);
              cairo_stroke(cr);
          },
          8, 35}},
        {"Tube",
         {190, 80,
          [](cairo_t* cr, double w, double h) {
              poly(cr, {{w * 0.22, h * 0.3}, {w * 0.9, h * 0.12}, {w * 0.9, h * 0.88}, {w * 0.22, h * 0.7}});
              fillShaded(cr, rgb(0xffffff), 3);
              roundRect(cr, w * 0.42, h * 0.32, w * 0.3, h * 0.36, 4);
              fillFlat(cr, rgb(0xf04a6a));
              text(cr, "+", w * 0.57, h * 0.5, 26, rgb(0xffffff), rgb(0), 0);
              roundRect(cr, 6, h * 0.35, w * 0.18, h * 0.3, 5);
              fillShaded(cr, rgb(0x4a9be8), 2);
              // The crimped end is drawn after the body and overlaps it: at w = 190 it starts at x
              // = 167.2 and the body ends at 171, so the body's right edge is covered.
              cairo_rectangle(cr, w * 0.88, h * 0.1, w * 0.08, h * 0.8);
              fillFlat(cr, rgb(0xc0c8d0), 2, rgb(0x7a8090));
          },
          8, 40}},
        {"sunny plast",
         {170, 90,
          [](cairo_t* cr, double w, double h) {
              // Saves the transform so the shift and tilt below end with this picture. Without the
              // matching restore, whatever is drawn next on this context would be moved and tilted
              // as well.
              cairo_save(cr);
              // Moving the origin to the centre comes before rotating, so the strip turns about
              // its own middle and the shapes can use coordinates symmetric about 0.
              cairo_translate(cr, w / 2, h / 2);
              // A negative angle lifts the right end, by about 14 degrees here. For the 170 by 90
              // size, the left end of the strip's axis, 76.5 from the centre, lands near (11, 64),
              // which is why the tip at (20, 55) is below mid-height.
              cairo_rotate(cr, -0.25);
              roundRect(cr, -w * 0.45, -h * 0.25, w * 0.9, h * 0.5, 20);
              fillShaded(cr, rgb(0xf5c48a), 3);
              roundRect(cr, -w * 0.15, -h * 0.22, w * 0.3, h * 0.44, 6);
              fillFlat(cr, rgb(0xfbe6c8));
              circle(cr, 0, 0, 10);
              fillFlat(cr, rgb(0xffd21f));
              cairo_restore(cr);
          },
          20, 55}},
        {"HeatPad",
         {160, 110,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, 10, w - 20, h - 20, 24);
              fillShaded(cr, rgb(0xff8a4a), 4);
              for (int i = 0; i < 3; ++i) {
                  // Each pass strokes one heat wave rising from 75% to 25% of the height, at x =
                  // 48, 80 and 112 when w = 160. The control points pull left, then right, to give
                  // the S shape.
                  cairo_move_to(cr, w * (0.3 + 0.2 * i), h * 0.75);
                  cairo_curve_to(cr, w * (0.22 + 0.2 * i), h * 0.55, w * (0.38 + 0.2 * i), h * 0.45,
                                 w * (0.3 + 0.2 * i), h * 0.25);
                  set(cr, rgb(0xffffff, 0.9));
                  cairo_set_line_width(cr, 5);
                  cairo_stroke(cr);
              }
          },
          20, 55}},
        {"Spray",
         {150, 170,
          [](cairo_t* cr, double w, double h) {
              bottle(cr, w * 0.35, h * 0.25, w * 0.55, h * 0.72, 0x5ac8e8, 0xffffff);
              poly(cr, {{w * 0.12, h * 0.14}, {w * 0.6, h * 0.1}, {w * 0.62, h * 0.3}, {w * 0.4, h * 0.3}});
              fillShaded(cr, rgb(0xffb020), 3);
              for (int i = 0; i < 4; ++i) {
                  // Four droplets in a column left of the nozzle. At h = 170 their centres are at
                  // y = 17, 22.1, 27.2 and 32.3, and the tip at (10, 24) sits about halfway down
                  // that column.
                  circle(cr, w * 0.06, h * (0.1 + 0.03 * i), 2.5);
                  fillFlat(cr, rgb(0x5ac8e8));
              }
          },
          10, 24}},
        {"Syrup",
         {170, 150,
          [](cairo_t* cr, double w, double h) {
              bottle(cr, w * 0.55, h * 0.1, w * 0.38, h * 0.85, 0xc04a8a, 0xffffff);
              cairo_save(cr);
              // The spoon is drawn about a point on its handle, near the bowl, then tilted so the
              // bowl dips. At 170 by 150 that origin is (51, 93) and the bowl's left end comes out
              // near (18, 103), close to the tip at (20, 100). Changing the shift or the angle
              // moves the bowl away from the tip.
              cairo_translate(cr, w * 0.3, h * 0.62);
              cairo_rotate(cr, -0.3);
              roundRect(cr, -w * 0.05, -5, w * 0.36, 10, 5);
              fillShaded(cr, rgb(0xd0d8e0), 2);
              ellipse(cr, -w * 0.1, 0, w * 0.1, h * 0.09);
              fillShaded(cr, rgb(0xd0d8e0), 2);
              ellipse(cr, -w * 0.1, 0, w * 0.06, h * 0.05);
              fillFlat(cr, rgb(0xe05a9a));
              cairo_restore(cr);
          },
          20, 100}},
        {"Injection", {200, 70, [](cairo_t* cr, double w, double h) { syringe(cr, w, h, 0x7ad0ff); }, 6, 35}},
        {"BloodExtraction", {200, 70, [](cairo_t* cr, double w, double h) { syringe(cr, w, h, 0xd42a3a); }, 6, 35}},
        {"StitchNeedle",
         {190, 80,
          [](cairo_t* cr, double w, double h) {
              // The needle starts at (8, 0.55 h), which at h = 80 is (8, 44), exactly the entry's
              // tip.
              cairo_move_to(cr, 8, h * 0.55);
              cairo_curve_to(cr, w * 0.2, h * 0.1, w * 0.45, h * 0.1, w * 0.55, h * 0.45);
              set(cr, rgb(0x9aa0aa));
              cairo_set_line_width(cr, 6);
              cairo_stroke(cr);
              // The thread begins at the very point where the needle ends, so the two must be
              // moved together. It is a separate path because it has its own colour and width.
              cairo_move_to(cr, w * 0.55, h * 0.45);
              cairo_curve_to(cr, w * 0.7, h * 0.9, w * 0.85, h * 0.1, w * 0.97, h * 0.6);
              set(cr, rgb(0x3a6ad8));
              cairo_set_line_width(cr, 3);
              cairo_stroke(cr);
          },
          8, 44}},
        {"thermometer",
         {190, 60,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 14, h * 0.3, w * 0.8, h * 0.4, h * 0.2);
              fillFlat(cr, rgb(0xffffff), 3, rgb(0x8090a0));
              circle(cr, 20, h / 2, h * 0.28);
              fillFlat(cr, rgb(0xe02a3a), 3, rgb(0x8090a0));
              // The column starts at the bulb's centre and is painted after it in the same red, so
              // it covers the bulb's outline there and the two read as one body of liquid.
              cairo_rectangle(cr, 20, h * 0.43, w * 0.45, h * 0.14);
              fillFlat(cr, rgb(0xe02a3a));
              roundRect(cr, w * 0.78, h * 0.2, w * 0.18, h * 0.6, 8);
              fillShaded(cr, rgb(0x4a9be8), 2);
          },
          8, 30}},
        {"TrapRemoval",
         {190, 100,
          [](cairo_t* cr, double w, double h) {
              // One polygon serves both handles: s = -1 gives the upper one and s = 1 the lower,
              // mirrored about h / 2. At h = 100 the far end of the upper handle spans y = 12 to
              // 26 and that of the lower spans 74 to 88.
              for (int s : {-1, 1}) {
                  poly(cr, {{8, h / 2 + s * 4},
                            {w * 0.45, h / 2 + s * 14},
                            {w * 0.95, h / 2 + s * 38},
                            {w * 0.95, h / 2 + s * 24},
                            {w * 0.45, h / 2 + s * 2}});
                  fillShaded(cr, s < 0 ? rgb(0xe04a4a) : rgb(0x4a7ae0), 3);
              }
              circle(cr, w * 0.4, h / 2, 8);
              fillFlat(cr, rgb(0xd0d8e0), 2, rgb(0x5a6070));
              // The jaw ends at the pivot's centre and is painted last, so it hides the pivot's
              // left half.
              poly(cr, {{4, h / 2}, {w * 0.4, h * 0.38}, {w * 0.4, h * 0.62}});
              fillShaded(cr, rgb(0xb8c0cc), 2);
          },
          6, 50}},
        {"Soap",
         {150, 100,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, h * 0.25, w - 20, h * 0.65, 24);
              fillShaded(cr, rgb(0xffa8d8), 4);
              text(cr, "SOAP", w / 2, h * 0.58, 22, rgb(0xffffff), rgb(0xd060a0), 3);
              for (int i = 0; i < 4; ++i) {
                  // The bubbles alternate between two heights through i % 2 and shrink from radius
                  // 9 to 6. At 150 by 100 they are at x = 30, 60, 90 and 120, with y = 18, 13, 18
                  // and 13.
                  circle(cr, w * (0.2 + 0.2 * i), h * (0.18 - 0.05 * (i % 2)), 9 - i);
                  fillFlat(cr, rgb(0xeaf6ff, 0.9), 2, rgb(0x8ac4f0));
              }
          },
          14, 60}},
        {"Brush1",
         {200, 90,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, w * 0.5, h * 0.38, w * 0.48, h * 0.24, h * 0.12);
              fillShaded(cr, rgb(0xa050d0), 3);
              ellipse(cr, w * 0.28, h * 0.45, w * 0.26, h * 0.3);
              fillShaded(cr, rgb(0xa050d0), 3);
              // The bristles start at 66% of the height, inside the head, which reaches down to
              // 75%, so they look rooted in it. At h = 90 they end at y = 84.6, next to the tip's
              // y of 86.
              brushHead(cr, w * 0.08, h * 0.66, w * 0.4, h * 0.28, 0x3a2a4a);
          },
          50, 86}},
        {"Brush2",
         {180, 100,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, h * 0.15, w - 20, h * 0.45, 18);
              fillShaded(cr, rgb(0x3ab0a0), 3);
              // At h = 100 the bristles run from y = 60 to 94, and their round ends reach 96.5,
              // which matches the tip's y of 96.
              brushHead(cr, 16, h * 0.6, w - 32, h * 0.34, 0xf0e070);
          },
          40, 96}},
        {"laser gun",
         {200, 130,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, w * 0.2, h * 0.15, w * 0.75, h * 0.4, 18);
              fillShaded(cr, rgb(0x7a5ae0), 4);
              // The grip starts at 50% of the height, above the body's lower edge at 55%, so it
              // overlaps the body instead of hanging below it.
              poly(cr, {{w * 0.6, h * 0.5}, {w * 0.85, h * 0.5}, {w * 0.8, h * 0.95}, {w * 0.62, h * 0.95}});
              fillShaded(cr, rgb(0x5a3ab0), 3);
              roundRect(cr, 8, h * 0.24, w * 0.18, h * 0.22, 6);
              fillShaded(cr, rgb(0xff4a8a), 3);
              circle(cr, w * 0.5, h * 0.35, 10);
              fillFlat(cr, rgb(0x7affd0), 2, rgb(0xffffff));
          },
          8, 45}},
        {"TeethLaser",
         {200, 60,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, w * 0.15, h * 0.25, w * 0.8, h * 0.5, h * 0.25);
              fillShaded(cr, rgb(0xe8e8f4), 3);
              line(cr, 8, h * 0.5, w * 0.18, h * 0.5, rgb(0x3ad0ff), 6);
              circle(cr, w * 0.6, h * 0.5, 7);
              fillFlat(cr, rgb(0x3ad0ff));
          },
          6, 30}},
        {"EarBudsCotton",
         {200, 50,
          [](cairo_t* cr, double w, double h) {
              // The stick runs between the centres of the two cotton ends, which are painted
              // afterwards and cover its ends.
              line(cr, 20, h / 2, w - 20, h / 2, rgb(0x7ab0ff), 7);
              // Both ends are added before one fill paints them. This relies on ellipse adding to
              // the current path and not replacing it.
              ellipse(cr, 20, h / 2, 18, 14);
              ellipse(cr, w - 20, h / 2, 18, 14);
              fillFlat(cr, rgb(0xffffff), 2, rgb(0xc0c8d8));
          },
          6, 25}},
        {"TeethDirtCleaner",
         {200, 70,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, w * 0.25, h * 0.4, w * 0.72, h * 0.22, h * 0.11);
              fillShaded(cr, rgb(0x4ad0a0), 3);
              roundRect(cr, 6, h * 0.3, w * 0.24, h * 0.28, 6);
              fillShaded(cr, rgb(0x4ad0a0), 3);
              // These bristles point up: at h = 70 they span y = 3.5 to 22.4, with their feet just
              // inside the head that starts at 21. The tip at y = 12 is therefore partway up the
              // bristles, not on the handle's line.
              brushHead(cr, 8, h * 0.05, w * 0.22, h * 0.27, 0x6ab0ff);
          },
          20, 12}},
        {"TeethHoleRepare",
         {200, 80,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, w * 0.2, h * 0.3, w * 0.75, h * 0.4, h * 0.2);
              fillShaded(cr, rgb(0xf0f0f8), 3);
              poly(cr, {{w * 0.2, h * 0.35}, {w * 0.06, h * 0.45}, {w * 0.06, h * 0.55}, {w * 0.2, h * 0.65}});
              fillShaded(cr, rgb(0xb8c0cc), 2);
              line(cr, 4, h / 2, w * 0.08, h / 2, rgb(0x5a6070), 4);
              roundRect(cr, w * 0.55, h * 0.35, w * 0.2, h * 0.3, 5);
              fillFlat(cr, rgb(0x4a9be8));
          },
          4, 40}},
        {"seezer",
         {170, 110,
          [](cairo_t* cr, double w, double h) {
              // The blades swap sides on the way, 0.45 to 0.52 against 0.55 to 0.48, so they
              // cross. At 170 by 110 they start at y = 49.5 and 60.5, and the tip's y of 55 is
              // midway between them.
              line(cr, 6, h * 0.45, w * 0.6, h * 0.52, rgb(0xb8c0cc), 8);
              line(cr, 6, h * 0.55, w * 0.6, h * 0.48, rgb(0x9aa0aa), 8);
              for (int s : {-1, 1}) {
                  // The finger rings are stroked and not filled, so their centres stay open.
                  circle(cr, w * 0.76, h / 2 + s * h * 0.22, h * 0.17);
                  set(cr, rgb(0xff5a5a));
                  cairo_set_line_width(cr, 8);
                  cairo_stroke(cr);
              }
          },
          6, 55}},
        {"TeethSpray",
         {120, 160,
          [](cairo_t* cr, double w, double h) {
              bottle(cr, w * 0.3, h * 0.25, w * 0.6, h * 0.72, 0x7ae0ff, 0x3a8ad8);
              // The nozzle starts at (8, 0.2 h), which at h = 160 is (8, 32), the entry's tip.
              line(cr, 8, h * 0.2, w * 0.5, h * 0.2, rgb(0x3a8ad8), 8);
          },
          8, 32}},
        {"TeethWaterCleaner",
         {200, 110,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, w * 0.55, h * 0.2, w * 0.4, h * 0.75, 16);
              fillShaded(cr, rgb(0x5ab0f0), 3);
              roundRect(cr, w * 0.62, h * 0.45, w * 0.26, h * 0.3, 8);
              fillFlat(cr, rgb(0xd0f0ff, 0.9));
              line(cr, 10, h * 0.3, w * 0.58, h * 0.35, rgb(0xe8e8f4), 10);
              // A narrower second stroke over the start of the hose makes the coloured nozzle; at
              // 6 wide inside 10, a pale rim remains around it. Both begin at (10, 33) when h =
              // 110, which is the tip.
              line(cr, 10, h * 0.3, w * 0.12, h * 0.3, rgb(0x3a8ad8), 6);
          },
          10, 33}},
        // --- toilet ---
        {"air blower",
         {190, 150,
          [](cairo_t* cr, double w, double h) {
              // The handle goes first so that the body covers its top: at h = 150 the handle
              // starts at y = 75 and the body reaches down to 81.
              poly(cr, {{w * 0.58, h * 0.5}, {w * 0.78, h * 0.5}, {w * 0.82, h * 0.95}, {w * 0.64, h * 0.95}});
              fillShaded(cr, rgb(0xff6a9a), 3);
              roundRect(cr, w * 0.22, h * 0.12, w * 0.72, h * 0.42, h * 0.2);
              fillShaded(cr, rgb(0xff6a9a), 4);
              roundRect(cr, 6, h * 0.18, w * 0.2, h * 0.3, 6);
              fillShaded(cr, rgb(0x5a5a6a), 3);
              circle(cr, w * 0.78, h * 0.33, h * 0.14);
              fillFlat(cr, rgb(0xffffff, 0.7), 2, rgb(0xc04a7a));
          },
          6, 50}},
        {"Shower",
         {200, 140,
          [](cairo_t* cr, double w, double h) {
              line(cr, w * 0.4, h * 0.35, w * 0.95, h * 0.85, rgb(0xc0c8d0), 14);
              poly(cr, {{w * 0.05, h * 0.55}, {w * 0.45, h * 0.55}, {w * 0.38, h * 0.18}, {w * 0.12, h * 0.18}});
              fillShaded(cr, rgb(0xd8e0e8), 3);
              // Five jets leave the head and lean slightly left as they fall, by 6 units at w =
              // 200. At h = 140 they end at y = 128.8, level with the tip's y of 130, so the tip
              // is in the water and not on the head.
              for (int i = 0; i < 5; ++i)
                  line(cr, w * (0.1 + 0.07 * i), h * 0.62, w * (0.07 + 0.07 * i), h * 0.92, rgb(0x5ab0ff, 0.8), 3);
          },
          48, 130}},
        {"Towel",
         {170, 120,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, 10, w - 20, h - 20, 14);
              fillShaded(cr, rgb(0x6ac8ff), 4);
              for (int i = 0; i < 3; ++i) {
                  cairo_rectangle(cr, 10, h * (0.3 + 0.2 * i), w - 20, 8);
                  fillFlat(cr, rgb(0xffffff, 0.7));
              }
          },
          20, 60}},
        {"TissueBox",
         {170, 130,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, h * 0.35, w - 20, h * 0.6, 12);
              fillShaded(cr, rgb(0x8ad0a0), 4);
              heart(cr, w / 2, h * 0.65, 40);
              fillFlat(cr, rgb(0xff7aa0));
              // The tissue is two curves meeting at a peak, closed by a straight line along 40% of
              // the height. The box starts at 35%, so this lower edge lies in front of the box and
              // leaves no gap.
              cairo_move_to(cr, w * 0.35, h * 0.4);
              cairo_curve_to(cr, w * 0.3, h * 0.05, w * 0.6, h * 0.2, w * 0.55, h * 0.02);
              cairo_curve_to(cr, w * 0.75, h * 0.15, w * 0.7, h * 0.3, w * 0.68, h * 0.4);
              cairo_close_path(cr);
              fillFlat(cr, rgb(0xffffff), 2, rgb(0xb0c0d0));
          },
          60, 10}},
        // --- kitchen: centred, the tip in the middle ---
        {"Fries",
         {140, 160,
          [](cairo_t* cr, double w, double h) {
              // The fries repeat three heights through i % 3, with tops at y = 12.8, 20.8 and 28.8
              // when h = 160. The carton is painted afterwards and hides their lower ends.
              for (int i = 0; i < 6; ++i) {
                  roundRect(cr, w * (0.22 + 0.1 * i), h * (0.08 + 0.05 * (i % 3)), 12, h * 0.5, 4);
                  fillShaded(cr, rgb(0xffd040), 2);
              }
              poly(cr, {{w * 0.15, h * 0.4}, {w * 0.85, h * 0.4}, {w * 0.75, h * 0.95}, {w * 0.25, h * 0.95}});
              fillShaded(cr, rgb(0xe83a3a), 3);
          },
          70, 80}},
        {"Apple",
         {130, 140,
          [](cairo_t* cr, double w, double h) {
              // Both circles are added before a single fill, so the apple is shaded as one shape.
              // Filling them one by one would paint the second lobe over the first.
              circle(cr, w * 0.36, h * 0.58, w * 0.34);
              circle(cr, w * 0.64, h * 0.58, w * 0.34);
              fillShaded(cr, rgb(0xe83a3a), 0);
              line(cr, w / 2, h * 0.3, w * 0.55, h * 0.08, rgb(0x6a4020), 6);
              ellipse(cr, w * 0.68, h * 0.14, 16, 8);
              fillFlat(cr, rgb(0x5cb83a));
              gloss(cr, w * 0.32, h * 0.45, 10, 16, 0.5);
          },
          65, 70}},
        {"Bread",
         {160, 120,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, 20, w - 20, h - 30, 40);
              fillShaded(cr, rgb(0xd89040), 4);
              roundRect(cr, 24, 36, w - 48, h - 60, 26);
              fillFlat(cr, rgb(0xfbe0b0));
          },
          80, 60}},
        {"Burger",
         {160, 140,
          [](cairo_t* cr, double w, double h) {
              // Clearing the path matters because cairo_arc joins any existing current point to
              // the start of the arc with a straight line.
              cairo_new_path(cr);
              // The angles from pi to 2 pi pass over the top, since y grows downward; closing the
              // path then gives the bun its flat base.
              cairo_arc(cr, w / 2, h * 0.45, w * 0.42, M_PI, 2 * M_PI);
              cairo_close_path(cr);
              fillShaded(cr, rgb(0xe8a040), 3);
              roundRect(cr, w * 0.06, h * 0.47, w * 0.88, h * 0.1, 5);
              fillFlat(cr, rgb(0x5cb83a));
              roundRect(cr, w * 0.08, h * 0.56, w * 0.84, h * 0.14, 7);
              fillShaded(cr, rgb(0x7a3a20), 2);
              roundRect(cr, w * 0.08, h * 0.7, w * 0.84, h * 0.2, 12);
              fillShaded(cr, rgb(0xe8a040), 3);
          },
          80, 70}},
        {"Egg",
         {130, 120,
          [](cairo_t* cr, double w, double h) {
              ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.4);
              fillFlat(cr, rgb(0xffffff), 3, rgb(0xd0d0d8));
              circle(cr, w * 0.52, h * 0.5, w * 0.2);
              fillShaded(cr, rgb(0xffc020), 0);
          },
          65, 60}},
        {"Food",
         {170, 130,
          [](cairo_t* cr, double w, double h) {
              cairo_new_path(cr);
              // The angles from 0 to pi pass through the bottom, so this is the lower half of a
              // disc, closed by a straight rim.
              cairo_arc(cr, w / 2, h * 0.45, w * 0.45, 0, M_PI);
              cairo_close_path(cr);
              fillShaded(cr, rgb(0x4a9be8), 3);
              for (int i = 0; i < 5; ++i) {
                  circle(cr, w * (0.25 + 0.12 * i), h * (0.4 - 0.06 * (i % 2)), 14);
                  fillShaded(cr, rgb(0xb0703a), 2);
              }
          },
          85, 65}},
        {"LegPiece",
         {160, 120,
          [](cairo_t* cr, double w, double h) {
              // The bone and its knuckles come first, because the meat painted last covers the
              // bone's inner end. The tip (60, 50) is close to the meat's centre, (60.8, 48) at
              // 160 by 120, and not to the picture's middle.
              line(cr, w * 0.55, h * 0.55, w * 0.88, h * 0.82, rgb(0xfff4e0), 14);
              circle(cr, w * 0.9, h * 0.78, 10);
              circle(cr, w * 0.84, h * 0.9, 10);
              fillFlat(cr, rgb(0xfff4e0), 2, rgb(0xc0b090));
              ellipse(cr, w * 0.38, h * 0.4, w * 0.32, h * 0.32);
              fillShaded(cr, rgb(0xb0602a), 3);
          },
          60, 50}},
        {"Water",
         {110, 150,
          [](cairo_t* cr, double w, double h) {
              poly(cr, {{w * 0.12, h * 0.08}, {w * 0.88, h * 0.08}, {w * 0.78, h * 0.95}, {w * 0.22, h * 0.95}});
              fillFlat(cr, rgb(0xeaf6ff, 0.8), 3, rgb(0x8ab0d0));
              // The water follows the slant of the glass but stays inside it. At 35% of the height
              // the glass wall is at about 0.151 w and the water starts at 0.17 w, so the outline
              // remains visible.
              poly(cr, {{w * 0.17, h * 0.35}, {w * 0.83, h * 0.35}, {w * 0.76, h * 0.92}, {w * 0.24, h * 0.92}});
              fillFlat(cr, rgb(0x4aa8ff, 0.8));
          },
          55, 75}},
        // --- tap-only ---
        {"BP machine",
         {190, 160,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 10, 10, w * 0.6, h * 0.8, 16);
              fillShaded(cr, rgb(0xf0f0f8), 4);
              roundRect(cr, 24, 26, w * 0.6 - 28, h * 0.35, 8);
              fillFlat(cr, rgb(0x2a3a4a));
              // The readout is centred on the housing, not the picture: the housing starts at 10
              // and is 0.6 w wide, so its middle is 10 + 0.3 w, or 67 at w = 190. The button below
              // uses the same x.
              text(cr, "120", 10 + w * 0.3, 26 + h * 0.17, 26, rgb(0x7affa0), rgb(0), 0);
              circle(cr, 10 + w * 0.3, h * 0.68, 16);
              fillShaded(cr, rgb(0xff4a4a), 3);
              cairo_move_to(cr, w * 0.66, h * 0.5);
              cairo_curve_to(cr, w * 0.9, h * 0.5, w * 0.8, h * 0.9, w * 0.95, h * 0.9);
              set(cr, rgb(0x5a5a6a));
              cairo_set_line_width(cr, 5);
              cairo_stroke(cr);
          },
          95, 80}},
        {"Xray",
         {170, 170,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 8, 8, w - 16, h - 16, 14);
              fillShaded(cr, rgb(0x2a3a5a), 4);
              line(cr, w / 2, h * 0.2, w / 2, h * 0.8, rgb(0xe0f0ff), 8);
              for (int i = 0; i < 3; ++i)
                  line(cr, w * 0.3, h * (0.35 + 0.12 * i), w * 0.7, h * (0.35 + 0.12 * i), rgb(0xe0f0ff), 5);
              circle(cr, w / 2, h * 0.2, 14);
              fillFlat(cr, rgb(0xe0f0ff));
          },
          85, 85}},
        {"Helicopter",
         {200, 140,
          [](cairo_t* cr, double w, double h) {
              line(cr, w * 0.1, h * 0.12, w * 0.9, h * 0.12, rgb(0x3a3a4a), 7);
              line(cr, w * 0.5, h * 0.12, w * 0.5, h * 0.3, rgb(0x3a3a4a), 6);
              line(cr, w * 0.6, h * 0.55, w * 0.95, h * 0.45, rgb(0xff5a3a), 12);
              // The cabin is painted after the mast and tail boom so that it covers their inner
              // ends.
              ellipse(cr, w * 0.42, h * 0.55, w * 0.28, h * 0.26);
              fillShaded(cr, rgb(0xff5a3a), 4);
              ellipse(cr, w * 0.36, h * 0.5, w * 0.12, h * 0.12);
              fillFlat(cr, rgb(0xbfe8ff), 2, rgb(0xffffff));
              line(cr, w * 0.22, h * 0.9, w * 0.62, h * 0.9, rgb(0x3a3a4a), 6);
          },
          100, 70}},
        {"EggWithSurprise",
         {130, 160,
          [](cairo_t* cr, double w, double h) {
              ellipse(cr, w / 2, h * 0.55, w * 0.42, h * 0.42);
              fillShaded(cr, rgb(0xffe070), 4);
              for (int i = 0; i < 4; ++i) {
                  star(cr, w * (0.28 + 0.15 * i), h * (0.45 + 0.15 * (i % 2)), 10, 4, 5);
                  fillFlat(cr, rgb(0xff5a9a));
              }
              // The first six points form the zigzag edge of the cracked shell, left to right, and
              // the last two close it across the top at 20% of the height. The stars are painted
              // earlier, so the shell covers them where they meet.
              poly(cr, {{w * 0.1, h * 0.45},
                        {w * 0.3, h * 0.35},
                        {w * 0.45, h * 0.45},
                        {w * 0.6, h * 0.33},
                        {w * 0.75, h * 0.45},
                        {w * 0.9, h * 0.36},
                        {w * 0.9, h * 0.2},
                        {w * 0.1, h * 0.2}});
              fillShaded(cr, rgb(0x7ad0ff), 3);
          },
          65, 80}},
        {"Baloon",
         {120, 200,
          [](cairo_t* cr, double w, double h) {
              // The string starts at 62% of the height, exactly the balloon's lowest point (0.32 +
              // 0.3), so moving or resizing the balloon means moving this start too.
              cairo_move_to(cr, w / 2, h * 0.62);
              cairo_curve_to(cr, w * 0.4, h * 0.75, w * 0.6, h * 0.85, w * 0.5, h * 0.98);
              set(cr, rgb(0x5a5a6a));
              cairo_set_line_width(cr, 2);
              cairo_stroke(cr);
              ellipse(cr, w / 2, h * 0.32, w * 0.42, h * 0.3);
              fillShaded(cr, rgb(0xff3a6a), 4);
              gloss(cr, w * 0.35, h * 0.2, 12, 20, 0.5);
          },
          60, 100}},
        {"SkateBoard",
         {220, 90,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 8, h * 0.25, w - 16, h * 0.3, h * 0.15);
              fillShaded(cr, rgb(0x3ac0a0), 4);
              for (double x : {0.22, 0.78}) {
                  circle(cr, w * x, h * 0.75, 14);
                  fillShaded(cr, rgb(0xffd040), 3);
              }
          },
          110, 45}},
        {"Frisbe",
         {170, 80,
          [](cairo_t* cr, double w, double h) {
              ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.4);
              fillShaded(cr, rgb(0x9a5ae8), 4);
              ellipse(cr, w / 2, h * 0.45, w * 0.3, h * 0.2);
              fillFlat(cr, rgb(0xc09aff));
          },
          85, 40}},
        {"Drum",
         {160, 150,
          [](cairo_t* cr, double w, double h) {
              roundRect(cr, 14, h * 0.3, w - 28, h * 0.6, 10);
              fillShaded(cr, rgb(0xe83a3a), 4);
              for (int i = 0; i < 5; ++i)
                  line(cr, 14 + i * (w - 28) / 4.0, h * 0.32, 14 + (i + 0.5) * (w - 28) / 4.0, h * 0.88, rgb(0xffd040),
                       3);
              // The drum skin is painted after the cords and covers their upper ends: at h = 150
              // the cords start at y = 48 and the skin reaches down to 60 at its middle.
              ellipse(cr, w / 2, h * 0.3, w / 2 - 14, h * 0.1);
              fillFlat(cr, rgb(0xfff4e0), 3, rgb(0xb02a2a));
              line(cr, w * 0.2, h * 0.05, w * 0.45, h * 0.25, rgb(0x8a5a2a), 6);
              line(cr, w * 0.8, h * 0.05, w * 0.55, h * 0.25, rgb(0x8a5a2a), 6);
          },
          80, 75}},
        {"Piano",
         {210, 120,
          [](cairo_t* cr, double w, double h) {
              for (int i = 0; i < 7; ++i) {
                  // One colour for each of the seven keys; a higher loop limit needs more entries
                  // here, or c[i] would read past the end.
                  const uint32_t c[] = {0xff5a5a, 0xffa040, 0xffe040, 0x6ad050, 0x4aa8ff, 0x7a5ae8, 0xe85ad0};
                  // The keys shrink towards the right but share a centre line: the top moves down
                  // by 0.04 h per key while the height drops by 0.08 h, so each stays centred on
                  // 0.5 h. At h = 120 the first spans y = 18 to 102 and the last 46.8 to 73.2.
                  // Subtracting 4 from the width leaves the gap between keys.
                  roundRect(cr, 10 + i * (w - 20) / 7.0, h * (0.15 + 0.04 * i), (w - 20) / 7.0 - 4,
                            h * (0.7 - 0.08 * i), 5);
                  fillShaded(cr, rgb(c[i]), 2);
              }
              line(cr, 10, h * 0.9, w - 10, h * 0.9, rgb(0x8a5a2a), 6);
          },
          105, 60}},
        {"Fan",
         {150, 180,
          [](cairo_t* cr, double w, double h) {
              line(cr, w / 2, h * 0.4, w / 2, h * 0.92, rgb(0x6a7080), 8);
              roundRect(cr, w * 0.25, h * 0.88, w * 0.5, h * 0.1, 5);
              fillShaded(cr, rgb(0x6a7080), 2);
              // The cage is partly transparent and painted over the pole, so the pole shows
              // faintly through it; the blades come later and sit on top.
              circle(cr, w / 2, h * 0.36, w * 0.44);
              fillFlat(cr, rgb(0xd8f0ff, 0.8), 4, rgb(0x6a7080));
              for (int i = 0; i < 3; ++i) {
                  // The blades are a third of a turn apart, 28 units from the hub. At 150 by 180
                  // their centres are about (103, 65), (61, 89) and (61, 41). Only the centres
                  // turn; the ellipses themselves stay horizontal.
                  const double a = i * 2 * M_PI / 3;
                  ellipse(cr, w / 2 + std::cos(a) * 28, h * 0.36 + std::sin(a) * 28, 22, 14);
                  fillShaded(cr, rgb(0x4aa8ff), 2);
              }
          },
          75, 90}},
        {"FootBall",
         {140, 140,
          [](cairo_t* cr, double w, double h) {
              circle(cr, w / 2, h / 2, w * 0.45);
              fillFlat(cr, rgb(0xffffff), 4, rgb(0x2a2a2a));
              // The two radii are close, 22.4 and 18.2 at w = 140. Their ratio of 0.8125 is near
              // cos 36 degrees (0.809), where a five-pointed star's sides flatten out, so the
              // patch looks like a pentagon.
              star(cr, w / 2, h / 2, w * 0.16, w * 0.13, 5);
              fillFlat(cr, rgb(0x2a2a2a));
              for (int i = 0; i < 5; ++i) {
                  // Starting at -pi / 2 puts the first spot straight above the centre, at (70,
                  // 19.6) for a 140 square, and the rest follow at 72 degree steps. Their outer
                  // edge reaches 0.43 w, inside the ball's radius of 0.45 w.
                  const double a = -M_PI / 2 + i * 2 * M_PI / 5;
                  circle(cr, w / 2 + std::cos(a) * w * 0.36, h / 2 + std::sin(a) * w * 0.36, w * 0.07);
                  fillFlat(cr, rgb(0x2a2a2a));
              }
          },
          70, 70}},
        {"Robo",
         {140, 180,
          [](cairo_t* cr, double w, double h) {
              line(cr, w / 2, h * 0.04, w / 2, h * 0.14, rgb(0x6a7080), 4);
              circle(cr, w / 2, h * 0.04, 6);
              fillFlat(cr, rgb(0xff4a4a));
              roundRect(cr, w * 0.2, h * 0.12, w * 0.6, h * 0.3, 12);
              fillShaded(cr, rgb(0xb8c8d8), 3);
              for (int s : {-1, 1}) {
                  circle(cr, w / 2 + s * w * 0.14, h * 0.26, 9);
                  fillFlat(cr, rgb(0x3ad0ff), 2, rgb(0x2a3a4a));
              }
              roundRect(cr, w * 0.15, h * 0.45, w * 0.7, h * 0.38, 12);
              fillShaded(cr, rgb(0x7a8ae8), 3);
              for (int s : {-1, 1}) {
                  // Subtracting 10, half the leg's width of 20, centres each leg on its offset. At
                  // w = 140 the legs start at x = 32 and 88 and are centred on 42 and 98, evenly
                  // about the middle.
                  roundRect(cr, w / 2 + s * w * 0.2 - 10, h * 0.83, 20, h * 0.15, 5);
                  fillShaded(cr, rgb(0x6a7080), 2);
              }
          },
          70, 90}},
        {"Toy",
         {130, 190,
          [](cairo_t* cr, double w, double h) {
              poly(cr, {{w * 0.5, h * 0.35}, {w * 0.92, h * 0.95}, {w * 0.08, h * 0.95}});
              fillShaded(cr, rgb(0xff7ac0), 4);
              circle(cr, w / 2, h * 0.25, w * 0.22);
              fillShaded(cr, rgb(0xffe0c8), 3);
              face(cr, w / 2, h * 0.27, w * 0.35);
              // The hair is painted after the head and face so that it lies over the brow.
              // Clearing the path first keeps the arc from being joined to a point left by earlier
              // drawing.
              cairo_new_path(cr);
              cairo_arc(cr, w / 2, h * 0.22, w * 0.24, M_PI, 2 * M_PI);
              fillFlat(cr, rgb(0xf0c030));
          },
          65, 95}},
        {"Turtle",
         {200, 130,
          [](cairo_t* cr, double w, double h) {
              // Two pairs of feet; s moves the second foot of each pair down by 0.1 h at the same
              // x. At 200 by 130 they are at x = 50 and 140, with y = 93.6 and 106.6.
              for (double x : {0.25, 0.7})
                  for (int s : {0, 1}) {
                      ellipse(cr, w * x, h * (0.72 + 0.1 * s), 14, 12);
                      fillShaded(cr, rgb(0x7ad050), 2);
                  }
              circle(cr, w * 0.88, h * 0.55, 20);
              fillShaded(cr, rgb(0x7ad050), 3);
              face(cr, w * 0.9, h * 0.55, 30);
              cairo_new_path(cr);
              // The shell is the upper half of a disc and comes after the feet and head, so it
              // covers the tops of the upper feet and the back of the head.
              cairo_arc(cr, w * 0.47, h * 0.7, w * 0.36, M_PI, 2 * M_PI);
              cairo_close_path(cr);
              fillShaded(cr, rgb(0x2a9a5a), 4);
              for (int i = 0; i < 3; ++i) {
                  circle(cr, w * (0.3 + 0.17 * i), h * 0.52, 12);
                  fillFlat(cr, rgb(0x5ac07a));
              }
          },
          100, 65}},
    };
    return t;
}

} // namespace

// Looks up a picture by its exact name and returns a copy, so changes made by the caller do not
// reach the shared table. An unknown name is not an error: it yields a 200 by 110 card showing
// that name, with the tip near the left edge at half height.
PropArt propArt(const std::string& name) {
    const auto it = table().find(name);
    if (it != table().end()) return it->second;
    // The name is captured by value because the returned drawing function may run long after this
    // call, when the reference parameter could refer to a destroyed string.
    return {200, 110, [name](cairo_t* cr, double w, double h) { labelled(cr, w, h, name); }, 8, 55};
}

} // namespace content
