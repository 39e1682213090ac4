// Buttons, panels, stars and the other interface pictures.
#include "content/Pictures.h"

#include <cmath>

namespace content {
namespace {

using namespace draw;

// A round button with an icon; `pressed` draws it darker and slightly smaller.
Paint roundButton(uint32_t colour, bool pressed, std::function<void(cairo_t*, double, double, double)> icon) {
    // The painter copies its settings, so it can run after this function has returned.
    return [=](cairo_t* cr, double w, double h) {
        // A 150 pixel button gets a radius of 69, or 65 when pressed. The shadow sits 4 pixels
        // lower and so ends at 75 + 4 + 69 = 148, still inside the picture.
        const double cx = w / 2, cy = h / 2, r = w / 2 - 6 - (pressed ? 4 : 0);
        // The shadow goes first so that the disc covers all but its lower rim.
        circle(cr, cx, cy + 4, r);
        fillFlat(cr, rgb(0x000000, 0.25));
        circle(cr, cx, cy, r);
        fillShaded(cr, pressed ? shade(rgb(colour), 0.8) : rgb(colour), 6);
        gloss(cr, cx - r * 0.25, cy - r * 0.5, r * 0.5, r * 0.22, pressed ? 0.2 : 0.4);
        // The icon is scaled by the disc's radius, so it shrinks along with a pressed button.
        icon(cr, cx, cy, r);
    };
}

// Draws roof, wall and door in that order, each over the one before. The wall starts 0.1 s above
// the eaves, so no gap shows between it and the roof.
void house(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.55;
    cairo_move_to(cr, cx - s * 1.1, cy);
    cairo_line_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + s * 1.1, cy);
    cairo_close_path(cr);
    fillFlat(cr, rgb(0xffffff), 0);
    cairo_rectangle(cr, cx - s * 0.7, cy - s * 0.1, s * 1.4, s * 1.0);
    fillFlat(cr, rgb(0xffffff));
    // The door ends at 0.3 + 0.6 = 0.9 s below the centre, level with the foot of the wall (-0.1 +
    // 1.0).
    cairo_rectangle(cr, cx - s * 0.2, cy + s * 0.3, s * 0.4, s * 0.6);
    fillFlat(cr, rgb(0x3a8f3a));
}

// The bars mirror each other about the centre, from -0.38 to -0.13 and from 0.13 to 0.38 of the
// radius. Both are put in the path before the one fill.
void pauseBars(cairo_t* cr, double cx, double cy, double r) {
    roundRect(cr, cx - r * 0.38, cy - r * 0.45, r * 0.25, r * 0.9, r * 0.08);
    roundRect(cr, cx + r * 0.13, cy - r * 0.45, r * 0.25, r * 0.9, r * 0.08);
    fillFlat(cr, rgb(0xffffff));
}

// The corners average -0.03 of the radius horizontally, so the triangle's weight sits almost on
// the centre although its tip reaches further right than its base does left.
void playTriangle(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.3, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.45);
    cairo_close_path(cr);
    fillFlat(cr, rgb(0xffffff));
}

// An eight-pointed star with shallow notches serves as the teeth.
void gear(cairo_t* cr, double cx, double cy, double r) {
    star(cr, cx, cy, r * 0.6, r * 0.45, 8, 0);
    fillFlat(cr, rgb(0xffffff));
    // The hub is not cut out but painted in the colour of the options button in addUiJobs, so it
    // looks like a hole. Change the two colours together.
    circle(cr, cx, cy, r * 0.2);
    fillFlat(cr, rgb(0x3b7dd8));
}

// The two heads are filled first; one open line then forms left stem, beam and right stem.
void note(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx - r * 0.3, cy + r * 0.35, r * 0.22, r * 0.17);
    ellipse(cr, cx + r * 0.35, cy + r * 0.25, r * 0.22, r * 0.17);
    fillFlat(cr, rgb(0xffffff), 3, rgb(0x33334a));
    // Each stem stands 0.2 of the radius right of its head's centre. The head is 0.22 wide on that
    // side, so the stem overlaps its edge and stays attached.
    cairo_move_to(cr, cx - r * 0.1, cy + r * 0.35);
    cairo_line_to(cr, cx - r * 0.1, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.55, cy + r * 0.25);
    set(cr, rgb(0xffffff));
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
}

// The outline runs round the small box at the left and the cone that widens to the right; the
// sound waves follow as separate strokes.
void speaker(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.3, cy - r * 0.2);
    cairo_line_to(cr, cx + r * 0.05, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.05, cy + r * 0.5);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.2);
    cairo_close_path(cr);
    fillFlat(cr, rgb(0xffffff), 3, rgb(0x33334a));
    set(cr, rgb(0xffffff));
    cairo_set_line_width(cr, r * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double k : {0.3, 0.52}) {
        // cairo_arc draws a line from the current point if there is one, so the path is emptied
        // before each wave.
        cairo_new_path(cr);
        // The waves are centred on the cone's right edge and span 0.9 radians, about 52 degrees,
        // above and below the horizontal.
        cairo_arc(cr, cx + r * 0.05, cy, r * k, -0.9, 0.9);
        cairo_stroke(cr);
    }
}

// A finger tapping, with two rings where it lands: the tap-to-place switch.
void tappingHand(cairo_t* cr, double cx, double cy, double r) {
    set(cr, rgb(0xffffff));
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double k : {0.22, 0.38}) {
        cairo_new_path(cr);
        // Angles grow clockwise on screen because y points down, so 1.1 to 1.9 pi is an arc over
        // the top. Its centre is the middle of the fingertip: the finger spans -0.17 to 0.07,
        // which averages -0.05.
        cairo_arc(cr, cx - r * 0.05, cy - r * 0.62, r * k, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
    }
    // The finger reaches down to 0.18 of the radius below the centre while the palm starts at
    // -0.02, so the two shapes overlap.
    roundRect(cr, cx - r * 0.17, cy - r * 0.62, r * 0.24, r * 0.8, r * 0.12);
    fillFlat(cr, rgb(0xffffff), 3, rgb(0x33334a));
    roundRect(cr, cx - r * 0.3, cy - r * 0.02, r * 0.72, r * 0.62, r * 0.22);
    fillFlat(cr, rgb(0xffffff), 3, rgb(0x33334a));
    // A patch without an outline, as wide as the finger, hides the palm's top edge where the two
    // meet, so they read as one hand. It has to come after both outlined shapes.
    roundRect(cr, cx - r * 0.17, cy - r * 0.3, r * 0.24, r * 0.5, r * 0.12);
    fillFlat(cr, rgb(0xffffff));
    // Two short lines on the palm hint at folded fingers; both are collected in one path and
    // stroked together below.
    for (double k : {0.16, 0.33}) {
        cairo_move_to(cr, cx + r * k, cy + r * 0.02);
        cairo_line_to(cr, cx + r * k, cy + r * 0.2);
    }
    set(cr, rgb(0x33334a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A crescent moon with a small star: the calm-mode switch.
void calmMoon(cairo_t* cr, double cx, double cy, double r) {
    // The moon's edge: the outer disc's long arc between the points where the inner disc cuts it,
    // then back along the inner disc.
    const double x1 = cx - r * 0.08, y1 = cy + r * 0.05, r1 = r * 0.58;
    // The inner disc is smaller and shifted up and right, which leaves the crescent at the lower
    // left.
    const double x2 = cx + r * 0.2, y2 = cy - r * 0.15, r2 = r * 0.46;
    // Finds where the two circles cross. The distance d must lie between the difference and the
    // sum of the radii, or the square root below gets a negative value. Here it is about 0.34 r,
    // between 0.12 r and 1.04 r, at every size; keep that true when changing the constants.
    const double dx = x2 - x1, dy = y2 - y1, d = std::hypot(dx, dy);
    // a is the distance from the outer centre to the line through both crossings, about 0.35 r,
    // and hh is half the distance between the crossings, about 0.46 r.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), hh = std::sqrt(r1 * r1 - a * a);
    const double mx = x1 + a * dx / d, my = y1 + a * dy / d;
    // Steps from that point at right angles to the line of centres, once each way: p is the
    // crossing at the lower right, q the one at the upper left.
    const double px = mx - hh * dy / d, py = my + hh * dx / d, qx = mx + hh * dy / d, qy = my - hh * dx / d;
    cairo_new_path(cr);
    // cairo_arc moves towards larger angles, so it goes from p at about 17 degrees through the
    // bottom and left to q at about 272. Swapping p and q would draw the short arc instead.
    cairo_arc(cr, x1, y1, r1, std::atan2(py - y1, px - x1), std::atan2(qy - y1, qx - x1));
    // The negative direction leads back from q to p along the inner disc's left side, which gives
    // the hollow edge.
    cairo_arc_negative(cr, x2, y2, r2, std::atan2(qy - y2, qx - x2), std::atan2(py - y2, px - x2));
    cairo_close_path(cr);
    fillFlat(cr, rgb(0xffffff), 3, rgb(0x33334a));
    star(cr, cx + r * 0.45, cy + r * 0.4, r * 0.2, r * 0.08, 4, 0);
    fillFlat(cr, rgb(0xffffff), 2, rgb(0x33334a));
}

// A red ring with a slash, white-edged so it shows on any picture: a switch that is off.
void offMark(cairo_t* cr, double cx, double cy, double r) {
    const double ring = r * 0.78;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Ring and slash are drawn completely in white, then again in a narrower red. Finishing the
    // white first keeps its edge from cutting across the red where the two shapes meet. At a
    // radius of 60 the widths are 15.6 and 9, which leaves 3.3 pixels of white on each side.
    for (int pass = 0; pass < 2; ++pass) {
        set(cr, pass == 0 ? rgb(0xffffff) : rgb(0xe0302a));
        cairo_set_line_width(cr, pass == 0 ? r * 0.26 : r * 0.15);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
        cairo_stroke(cr);
        // 0.7 is close to the cosine of 45 degrees, so the slash ends practically on the ring.
        cairo_move_to(cr, cx - ring * 0.7, cy - ring * 0.7);
        cairo_line_to(cr, cx + ring * 0.7, cy + ring * 0.7);
        cairo_stroke(cr);
    }
}

// dir is 1 for right and -1 for left and mirrors the horizontal offsets. The three points stay an
// open line, so this is a thick chevron with rounded ends and corner.
void arrow(cairo_t* cr, double cx, double cy, double r, int dir) {
    cairo_move_to(cr, cx - dir * r * 0.35, cy - r * 0.5);
    cairo_line_to(cr, cx + dir * r * 0.4, cy);
    cairo_line_to(cr, cx - dir * r * 0.35, cy + r * 0.5);
    set(cr, rgb(0xffffff));
    cairo_set_line_width(cr, r * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Layers are painted from back to front: shadow, body, optional header, then a pale strip over the
// top. The body ends at h - 14 and the shadow at h - 4, so 10 pixels of shadow show below.
Paint panel(uint32_t body, uint32_t header, double headerFrac) {
    return [=](cairo_t* cr, double w, double h) {
        roundRect(cr, 10, 16, w - 20, h - 20, 40);
        fillFlat(cr, rgb(0x000000, 0.2));
        roundRect(cr, 8, 8, w - 16, h - 22, 40);
        fillShaded(cr, rgb(body), 8);
        // A fraction of 0 means no header, and its colour is then ignored. For the 560 pixel pause
        // panel, 0.2 gives a header of 538 * 0.2, about 108 pixels.
        if (headerFrac > 0) {
            roundRect(cr, 30, 24, w - 60, (h - 22) * headerFrac, 28);
            fillShaded(cr, rgb(header), 0);
        }
        roundRect(cr, 24, 20, w - 48, h * 0.08, 20);
        fillFlat(cr, rgb(0xffffff, 0.25));
    };
}

Paint basicButton(uint32_t colour) {
    return [=](cairo_t* cr, double w, double h) {
        // The margin of 1 pixel leaves a 30 by 30 body in a 32 pixel picture.
        roundRect(cr, 1, 1, w - 2, h - 2, 6);
        fillShaded(cr, rgb(colour), 2);
    };
}

Paint starPicture(uint32_t colour) {
    return [=](cairo_t* cr, double w, double h) {
        // At 100 pixels the centre is at y = 53 and the outer radius is 46, so the star stays
        // between 7 and 99.
        star(cr, w / 2, h / 2 + 3, w * 0.46, w * 0.22, 5);
        fillShaded(cr, rgb(colour), 5);
        gloss(cr, w * 0.42, h * 0.38, w * 0.12, w * 0.07, 0.5);
    };
}

// items picks what lies on the plate: 0 nothing, 1 thorns, any other value lice.
Paint plate(int items) {
    return [=](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2 + 6, w / 2 - 6, h / 2 - 10);
        fillFlat(cr, rgb(0x000000, 0.2));
        ellipse(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 12);
        fillShaded(cr, rgb(0xe8f4ff), 5);
        // At 260 by 130 the plate's radii are 124 and 53 and those of the inner surface 90 and 33,
        // which leaves the visible rim.
        ellipse(cr, w / 2, h / 2, w / 2 - 40, h / 2 - 32);
        fillFlat(cr, rgb(0xffffff), 3, rgb(0xb8cde0));
        for (int i = 0; i < 3 && items; ++i) {
            // Spreads three pieces 50 pixels apart with the middle one raised: on a 260 by 130
            // plate they sit at (80, 71), (130, 57) and (180, 71).
            const double x = w / 2 - 50 + i * 50, y = h / 2 + (i % 2 ? -8 : 6);
            if (items == 1) { // thorns
                cairo_move_to(cr, x - 18, y + 8);
                cairo_line_to(cr, x + 20, y - 4);
                cairo_line_to(cr, x - 14, y - 6);
                cairo_close_path(cr);
                fillFlat(cr, rgb(0x6b4a2b), 2, rgb(0x3a2814));
            } else { // lice
                ellipse(cr, x, y, 14, 10);
                fillFlat(cr, rgb(0x7a6a5a), 2, rgb(0x3a3020));
                // Three legs above and three below, with the outer ones leaning outwards (7 at the
                // body, 10 at the tip). They start 8 pixels from the middle, inside the body's
                // edge, so no gap appears.
                for (int l = -1; l <= 1; ++l) {
                    cairo_move_to(cr, x + l * 7, y - 8);
                    cairo_line_to(cr, x + l * 10, y - 16);
                    cairo_move_to(cr, x + l * 7, y + 8);
                    cairo_line_to(cr, x + l * 10, y + 16);
                }
                set(cr, rgb(0x3a3020));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
        }
    };
}

} // namespace

// Registers the interface pictures, each as a path, a size in pixels and a painter. Variants of
// one picture share a painter factory and differ in its arguments.
void addUiJobs(PackWriter& pack) {
    struct Btn {
        const char* name;
        uint32_t colour;
        void (*icon)(cairo_t*, double, double, double);
    };
    // The names become parts of file names, so their exact spelling and case matter: "options"
    // yields options.png and optionsPressed.png.
    const Btn buttons[] = {{"Home", 0x4cbb4c, house},
                           {"Pause", 0xff9f2e, pauseBars},
                           {"Resume", 0x35b8e0, playTriangle},
                           {"options", 0x3b7dd8, gear}};
    for (const Btn& b : buttons) {
        addPicture(pack, std::string("res/UI/") + b.name + ".png", 150, 150, roundButton(b.colour, false, b.icon));
        addPicture(pack, std::string("res/UI/") + b.name + "Pressed.png", 150, 150,
                   roundButton(b.colour, true, b.icon));
    }
    // The bare icons reuse the drawing functions with half the picture, 60 pixels, as radius,
    // since no disc surrounds them.
    addPicture(pack, "res/UI/musicNoBg.png", 120, 120,
               [](cairo_t* cr, double w, double h) { note(cr, w / 2, h / 2, w / 2); });
    addPicture(pack, "res/UI/soundNoBg.png", 120, 120,
               [](cairo_t* cr, double w, double h) { speaker(cr, w / 2, h / 2, w / 2); });
    addPicture(pack, "res/UI/oneTapNoBg.png", 120, 120,
               [](cairo_t* cr, double w, double h) { tappingHand(cr, w / 2, h / 2, w / 2); });
    addPicture(pack, "res/UI/calmNoBg.png", 120, 120,
               [](cairo_t* cr, double w, double h) { calmMoon(cr, w / 2, h / 2, w / 2); });
    // Has the same 120 pixel square as the four icons above, so it lines up when laid over one of
    // them.
    addPicture(pack, "res/UI/toggleOff.png", 120, 120,
               [](cairo_t* cr, double w, double h) { offMark(cr, w / 2, h / 2, w / 2); });
    addPicture(pack, "res/UI/optionsBg.png", 380, 160, panel(0x8fc4f5, 0, 0));
    addPicture(pack, "res/UI/pause panel.png", 800, 560, panel(0xfff2c8, 0xffb347, 0.2));
    addPicture(pack, "res/UI/side panel.png", 320, 880, panel(0xc9e8ff, 0x9fd0f7, 0.06));
    // Two shades of the same button: 1 is the brighter green, 2 the darker. The painter copies i
    // because the loop goes on changing it.
    for (int i = 1; i <= 2; ++i) {
        addPicture(pack, "res/UI/playButton" + std::to_string(i) + ".png", 320, 150,
                   [i](cairo_t* cr, double w, double h) {
                       roundRect(cr, 8, 14, w - 16, h - 18, (h - 18) / 2);
                       fillFlat(cr, rgb(0x000000, 0.25));
                       // A corner radius of half the height makes a pill. The body covers y = 6 to
                       // 136 and the shadow 14 to 146, so the shadow shows below.
                       roundRect(cr, 8, 6, w - 16, h - 20, (h - 20) / 2);
                       fillShaded(cr, i == 1 ? rgb(0x5ccf4a) : rgb(0x3e9e32), 7);
                       gloss(cr, w * 0.4, h * 0.25, w * 0.25, h * 0.1, 0.4);
                       // Raised by 5 pixels to y = 70, because the body's own middle is at 71 and
                       // not at the picture's 75.
                       playTriangle(cr, w / 2, h / 2 - 5, h * 0.55);
                   });
    }
    addPicture(pack, "res/UI/white.png", 4, 4, [](cairo_t* cr, double, double) {
        // cairo_paint covers the whole surface, so no edge pixel is left partly transparent.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    });
    // The pressed grey is lighter than its normal state, while the pressed blue is darker.
    addPicture(pack, "images/btn_basic.png", 32, 32, basicButton(0x2d2d36));
    addPicture(pack, "images/btn_basic_pressed.png", 32, 32, basicButton(0x77777f));
    addPicture(pack, "images/btn_basic_blue.png", 32, 32, basicButton(0x2f7fe0));
    addPicture(pack, "images/btn_basic_blue_pressed.png", 32, 32, basicButton(0x1d5aa8));

    addPicture(pack, "res/Backgrounds/FoodPopUp.png", 320, 280, [](cairo_t* cr, double w, double h) {
        // A thought bubble whose tail of small puffs points down-left toward the pet's head.
        circle(cr, 26, h - 18, 12);
        circle(cr, 56, h - 48, 18);
        // Nine puffs, 40 degrees apart on an ellipse round the bubble's middle, give it a cloud
        // edge. They share one path with the tail and the large ellipse, so a single call paints
        // them.
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9;
            circle(cr, w * 0.56 + std::cos(a) * w * 0.32, h * 0.42 + std::sin(a) * h * 0.27, 42);
        }
        ellipse(cr, w * 0.56, h * 0.42, w * 0.36, h * 0.32);
        fillFlat(cr, rgb(0xffffff), 6, rgb(0x9ab8d8));
        // A slightly smaller white ellipse without an outline covers the lines left inside the
        // bubble where the shapes overlap.
        ellipse(cr, w * 0.56, h * 0.42, w * 0.34, h * 0.3);
        fillFlat(cr, rgb(0xffffff));
    });
    // Makes four pictures, a normal and a pressed one for each direction. The inner painter copies
    // dir, so each button keeps its own arrow.
    for (int dir : {-1, 1}) {
        const std::string base = dir < 0 ? "res/Backgrounds/Left" : "res/Backgrounds/Right";
        for (bool pressed : {false, true})
            addPicture(pack, base + (pressed ? "Pressed.png" : ".png"), 110, 110,
                       roundButton(0xffc23d, pressed,
                                   [dir](cairo_t* cr, double cx, double cy, double r) { arrow(cr, cx, cy, r, dir); }));
    }
    addPicture(pack, "res/Backgrounds/levelButtonBase.png", 150, 80, [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 8);
        fillShaded(cr, rgb(0x8b6b4a), 4);
        // The dark ellipse is smaller and sits 8 pixels higher than the brown one, so it looks
        // like a hollow in its top.
        ellipse(cr, w / 2, h / 2 - 4, w / 2 - 16, h / 2 - 18);
        fillFlat(cr, rgb(0x000000, 0.2));
    });
    addPicture(pack, "res/Backgrounds/levelButtonTop.png", 120, 120, [](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, w / 2 - 5);
        fillShaded(cr, rgb(0xffd84a), 6);
        // The radii are 55 and 42, so a 13 pixel golden rim surrounds the pale middle.
        circle(cr, w / 2, h / 2, w / 2 - 18);
        fillFlat(cr, rgb(0xfff6d0), 3, rgb(0xe0a820));
    });
    addPicture(pack, "res/Star/star.png", 100, 100, starPicture(0xffd21f));
    addPicture(pack, "res/Star/starBg.png", 600, 70, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
        fillFlat(cr, rgb(0x5a3e8a, 0.85), 5, rgb(0xffffff));
    });
    // Has the same size as starBg but a margin of 12 instead of 4, so when the two are stacked the
    // bar lies 8 pixels inside the frame all round. Keep both sizes equal.
    addPicture(pack, "res/Star/starMiddle.png", 600, 70, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 12, 12, w - 24, h - 24, (h - 24) / 2);
        fillShaded(cr, rgb(0xffc61a), 0);
        roundRect(cr, 24, 16, w - 48, (h - 24) * 0.3, 8);
        fillFlat(cr, rgb(0xffffff, 0.4));
    });
    addPicture(pack, "res/Pets/shadow.png", 260, 70, [](cairo_t* cr, double w, double h) {
        // The gradient is built as a circle of radius w / 2; the scaling below flattens it. It
        // stays dark out to 0.7 of the radius and then fades to nothing, which gives a soft edge.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 0, 0, 0, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_save(cr);
        // Moving the middle line to zero before scaling and back afterwards keeps the centre in
        // place. At 260 by 70 the factor is 70 / 260, so the radius of 130 becomes 35 vertically
        // and just fills the height.
        cairo_translate(cr, 0, h / 2);
        cairo_scale(cr, 1, h / w);
        cairo_translate(cr, 0, -h / 2);
        // Must follow the scaling: cairo fixes a pattern to the coordinates in force when it is
        // set, so setting it earlier would leave the gradient round.
        cairo_set_source(cr, g);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        // Gives up the reference obtained at creation; the context holds its own for as long as it
        // needs the pattern.
        cairo_pattern_destroy(g);
    });
    // The file numbers run one ahead of the argument: plate is empty, plate2 holds thorns and
    // plate3 lice.
    addPicture(pack, "res/Props/plate.png", 260, 130, plate(0));
    addPicture(pack, "res/Props/plate2.png", 260, 130, plate(1));
    addPicture(pack, "res/Props/plate3.png", 260, 130, plate(2));
}

} // namespace content
