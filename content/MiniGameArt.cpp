// The mini-games' boards, germs, wax pieces and the x-ray puzzle (its board shows where every bone goes).
#include "content/MiniGameArt.h"
#include "content/ContentRequirements.h"
#include "content/Pictures.h"

#include <cmath>

namespace content {
namespace {

using namespace draw;

// The rim is painted as a full panel and the fill then covers its middle, so the insets of 6 and
// 30 pixels leave a rim band 24 pixels wide.
void boardFrame(cairo_t* cr, double w, double h, uint32_t fill, uint32_t rim) {
    roundRect(cr, 6, 6, w - 12, h - 12, 40);
    fillShaded(cr, rgb(rim), 6);
    roundRect(cr, 30, 30, w - 60, h - 60, 26);
    fillFlat(cr, rgb(fill));
}

// Builds a star whose even points reach 1.4 r and whose odd points lie at r, then lays a disc of
// radius r over it so that just the spike tips stick out. On a 110-pixel picture r is 33 and the
// tips reach 46.2 from the centre, inside the 55 available.
void germ(cairo_t* cr, double w, double h, uint32_t colour, int spikes) {
    const double cx = w / 2, cy = h / 2, r = w * 0.3;
    cairo_new_path(cr);
    for (int i = 0; i <= spikes * 2; ++i) {
        const double a = i * M_PI / spikes;
        const double rr = i % 2 ? r : r * 1.4;
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    fillShaded(cr, rgb(colour), 3);
    circle(cr, cx, cy, r);
    fillShaded(cr, rgb(colour), 0);
    for (int s : {-1, 1}) {
        circle(cr, cx + s * r * 0.35, cy - r * 0.15, r * 0.22);
        fillFlat(cr, rgb(0xffffff));
        circle(cr, cx + s * r * 0.35, cy - r * 0.1, r * 0.1);
        fillFlat(cr, rgb(0x1a1a2a));
    }
    cairo_new_path(cr);
    // With y pointing down, the arc from 0.1 to 0.9 pi passes below its centre, which makes a
    // smile.
    cairo_arc(cr, cx, cy + r * 0.2, r * 0.4, 0.1 * M_PI, 0.9 * M_PI);
    set(cr, rgb(0x1a1a2a));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Bone k of the puzzle, drawn filled or as the dashed outline that marks its place on the board.
void bonePiece(cairo_t* cr, int k, double cx, double cy, bool outline) {
    const BoneShape s = boneShape(k);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, s.angle * M_PI / 180);
    const double len = s.length, r = s.knob;
    // Shaft and knobs are gathered into one path, so the fill or the dashes below treat them
    // together. The knobs reach r to either side of the axis and 0.55 r past each end: bone 1 (70,
    // 22) extends 47.1 from its centre.
    roundRect(cr, -len / 2, -r * 0.45, len, r * 0.9, r * 0.4);
    for (int e : {-1, 1})
        for (int side : {-1, 1}) circle(cr, e * len / 2, side * r * 0.45, r * 0.55);
    if (outline) {
        const double dash[] = {8, 6};
        cairo_set_dash(cr, dash, 2, 0);
        set(cr, rgb(0xbfe8ff, 0.9));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        fillFlat(cr, rgb(0xfaf6ea), 3, rgb(0x9a8a70));
    }
    // Undoes the shift, the rotation and the dash pattern; without it the seven outlines drawn in
    // a row on the board would pile up their transforms.
    cairo_restore(cr);
}

} // namespace

BoneShape boneShape(int k) {
    // Lengths and angles chosen so the seven places on the board do not overlap.
    const BoneShape shapes[] = {{70, 22, 0},  {60, 20, 90}, {56, 18, 0},  {64, 20, 90},
                                {58, 18, 30}, {52, 18, 90}, {60, 20, -30}};
    // Numbers above 7 wrap round (8 gives bone 1), but k must be at least 1, since 0 would index
    // before the table.
    return shapes[(k - 1) % 7];
}

void addMiniGameJobs(PackWriter& pack) {
    addPicture(pack, "res/MiniGames/W3_MPPopup.png", 1000, 640, [](cairo_t* cr, double w, double h) {
        boardFrame(cr, w, h, 0xe8f6ff, 0x4a9be8);
        for (int i = 0; i < 12; ++i) {
            // The sine scatters the dots without random numbers, so the picture is the same on
            // each run; y stays between 90 and 560.
            circle(cr, 80 + i * 75, 90 + 470 * std::fabs(std::sin(i * 1.3)), 14);
            fillFlat(cr, rgb(0xcfe8f8));
        }
    });
    addPicture(pack, "res/MiniGames/W3_MPPopup1.png", 1000, 640, [](cairo_t* cr, double w, double h) {
        // The frame alone: drawn over the germs so they slip under its rim.
        roundRect(cr, 6, 6, w - 12, h - 12, 40);
        roundRect(cr, 30, 30, w - 60, h - 60, 26);
        // Even-odd leaves the area inside both rectangles unpainted, so the middle stays
        // transparent. The two rectangles repeat the insets of boardFrame and must change together
        // with it, or this ring no longer covers the rim beneath.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillShaded(cr, rgb(0x3a7ad0), 4);
    });
    addPicture(pack, "res/MiniGames/W3_EPPopup.png", 1000, 640, [](cairo_t* cr, double w, double h) {
        boardFrame(cr, w, h, 0xfff0f6, 0xe85a9a);
        for (int i = 0; i < 5; ++i) {
            roundRect(cr, 60, 80 + i * 100, w - 120, 40, 20);
            fillFlat(cr, rgb(0xffe0ee));
        }
    });
    addPicture(pack, "res/MiniGames/Teeth repair.png", 1000, 640, [](cairo_t* cr, double w, double h) {
        boardFrame(cr, w, h, 0x7a1a2a, 0xf07a8a);
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 7; ++i) {
                // The upper row spans y 50 to 190 and the lower one 450 to 590 on this 640-pixel
                // board, which leaves a gap of 260 between them.
                roundRect(cr, 90 + i * 120, row == 0 ? 50 : h - 190, 100, 140, 30);
                fillShaded(cr, rgb(0xfffaf0), 4);
            }
    });
    addPicture(pack, "res/MiniGames/Ear repair.png", 900, 640, [](cairo_t* cr, double w, double h) {
        boardFrame(cr, w, h, 0xfff4e8, 0xffa060);
        ellipse(cr, w / 2, h / 2, w * 0.36, h * 0.4);
        fillShaded(cr, rgb(0xf8c8a8), 6);
        ellipse(cr, w / 2 + 10, h / 2, w * 0.22, h * 0.27);
        fillShaded(cr, rgb(0xe89a80), 4);
        ellipse(cr, w / 2 + 20, h / 2 + 10, w * 0.08, h * 0.1);
        fillFlat(cr, rgb(0x6a3a2a));
    });
    addPicture(pack, "res/MiniGames/Feet clean.png", 1000, 700, [](cairo_t* cr, double w, double h) {
        boardFrame(cr, w, h, 0xdff4ff, 0x3ab0a0);
        set(cr, rgb(0xc8ecff));
        // The checks stay inside the frame.
        for (int y = 50; y + 56 <= h - 40; y += 60)
            for (int x = 50 + (y / 60) % 2 * 60; x + 56 <= w - 40; x += 120) cairo_rectangle(cr, x, y, 56, 56);
        // Fills the checks gathered above in one go. Row y = 50 starts at x = 50 and row y = 110
        // at x = 110, half the 120-pixel period, which gives the chequered pattern.
        cairo_fill(cr);
        roundRect(cr, 40, h - 160, w - 80, 120, 20);
        fillFlat(cr, rgb(0xffffff, 0.6));
    });
    const uint32_t germs[] = {0x7ad050, 0xb070f0, 0xff8a3a, 0x3ac0d0};
    for (int k = 1; k <= 4; ++k) {
        const uint32_t c = germs[k - 1];
        // Colour and number are captured by value, so each drawing keeps its own. Germ k gets 6 +
        // k spikes, 7 to 10.
        addPicture(pack, numbered("res/MiniGames/W3_MPGerms", k) + ".png", 110, 110,
                   [c, k](cairo_t* cr, double w, double h) { germ(cr, w, h, c, 6 + k); });
        addPicture(pack, numbered("res/MiniGames/Wax", k) + ".png", 90, 70, [k](cairo_t* cr, double w, double h) {
            cairo_new_path(cr);
            for (int i = 0; i <= 12; ++i) {
                // The radius factor swings between 0.6 and 1.0, so the lump never leaves its
                // picture. For k = 1 it is 1.0 at 30 degrees and 0.6 at 90 degrees.
                const double a = i * M_PI / 6, rr = 0.8 + 0.2 * std::sin(a * (2 + k));
                cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.42 * rr, h / 2 + std::sin(a) * h * 0.4 * rr);
            }
            cairo_close_path(cr);
            fillShaded(cr, rgb(0xe0b030), 3);
            gloss(cr, w * 0.4, h * 0.35, w * 0.12, h * 0.08, 0.6);
        });
    }
    // The pieces carry their angle in the picture and come from the same function as the board's
    // outlines, so a piece matches its place without being turned.
    for (int k = 1; k <= 7; ++k)
        addPicture(pack, numbered("res/MiniGames/bone", k) + ".png", 120, 120,
                   [k](cairo_t* cr, double w, double h) { bonePiece(cr, k, w / 2, h / 2, false); });
    addPicture(pack, "res/MiniGames/board.png", 700, 400, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 20);
        fillShaded(cr, rgb(0x1a2a4a), 6);
        roundRect(cr, 24, 24, w - 48, h - 48, 12);
        fillFlat(cr, rgb(0x24406a));
        // Where the bones go: each place relative to the board's centre (the board stands at (0, 150)).
        for (int k = 1; k <= 7; ++k) {
            const auto p = bonePlace(k);
            // Places have y pointing up while the picture has it pointing down, hence the
            // subtraction. Bone 1 at (230, 210) lands on pixel (580, 140).
            bonePiece(cr, k, w / 2 + p.first, h / 2 - (p.second - 150), true);
        }
    });
    addPicture(pack, "res/MiniGames/xrayPanel.png", 820, 120, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 4, 4, w - 8, h - 8, 24);
        fillShaded(cr, rgb(0x7a8ab0), 4);
    });
}

// The board's outlines are drawn from this table, so moving a place here also moves its outline
// once the picture is made again. As in boneShape, k starts at 1.
std::pair<double, double> bonePlace(int k) {
    const double places[][2] = {{230, 210}, {228, 104}, {18, 150}, {-133, 158.7}, {-234, 197}, {84, 150}, {-218, 95}};
    return {places[(k - 1) % 7][0], places[(k - 1) % 7][1]};
}

} // namespace content
