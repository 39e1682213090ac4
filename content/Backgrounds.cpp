// The 2400 x 1080 room pictures behind the play scenes (five of each kind) and the building select.
#include "content/ContentRequirements.h"
#include "content/Pictures.h"

#include <cmath>

namespace content {
namespace {

using namespace draw;

// Walls end and floor tiles begin at this height, measured from the top. A 1080 px high picture
// keeps 250 px of floor, so a pet at y = 900 stands 70 px in front of this line. Furniture below
// uses plain numbers that end at 830 and would not follow a change here.
constexpr double kFloor = 830; // the pet stands at 180 above the bottom edge

// Stops at kFloor; the strip below stays transparent until floorTiles paints it.
void wall(cairo_t* cr, double w, Rgba top, Rgba bottom) { verticalGradient(cr, 0, 0, w, kFloor, top, bottom); }

// Fills the whole floor with a, then adds the squares of b as one path. Starting col at row % 2
// and stepping by 2 makes the checkerboard: row 0 gets columns 0, 2, 4 and row 1 gets 1, 3, 5.
// With tile 90 and h 1080 the rows start at 830, 920 and 1010, and the picture edge cuts the last
// one.
void floorTiles(cairo_t* cr, double w, double h, Rgba a, Rgba b, double tile) {
    set(cr, a);
    cairo_rectangle(cr, 0, kFloor, w, h - kFloor);
    cairo_fill(cr);
    set(cr, b);
    for (int row = 0; kFloor + row * tile < h; ++row)
        for (int col = row % 2; col * tile < w; col += 2)
            cairo_rectangle(cr, col * tile, kFloor + row * tile, tile, tile);
    cairo_fill(cr);
    // This strip from y = 816 to 834 goes on last to hide the seam between wall and tiles. It also
    // covers whatever a room drew there before calling floorTiles.
    cairo_rectangle(cr, 0, kFloor - 14, w, 18);
    fillFlat(cr, shade(a, 0.7));
}

// The arguments describe the glass; the frame needs another 14 px on each side. The sun's radius
// comes from the height alone, so it stays round in a wide window.
void window(cairo_t* cr, double x, double y, double w, double h, Rgba sky) {
    roundRect(cr, x - 14, y - 14, w + 28, h + 28, 20);
    fillShaded(cr, rgb(0xffffff), 4);
    roundRect(cr, x, y, w, h, 10);
    fillFlat(cr, sky);
    circle(cr, x + w * 0.7, y + h * 0.3, h * 0.12);
    fillFlat(cr, rgb(0xffe066));
    for (double cx : {0.25, 0.45}) {
        ellipse(cr, x + w * cx, y + h * 0.55, w * 0.12, h * 0.07);
        fillFlat(cr, rgb(0xffffff, 0.9));
    }
    set(cr, rgb(0xffffff));
    cairo_rectangle(cr, x + w / 2 - 6, y, 12, h);
    cairo_rectangle(cr, x, y + h / 2 - 6, w, 12);
    cairo_fill(cr);
}

// v must be 0 to 4, because it indexes the colour table unchecked; the other rooms share this
// rule.
void hospital(cairo_t* cr, double w, double h, int v) {
    const uint32_t walls[] = {0xd8f3ec, 0xdcecff, 0xf6e6f4, 0xe8f6d8, 0xfff0dc};
    wall(cr, w, rgb(walls[v]), shade(rgb(walls[v]), 0.9));
    set(cr, shade(rgb(walls[v]), 0.93));
    for (double x = 0; x < w; x += 120) cairo_rectangle(cr, x, 0, 50, kFloor);
    cairo_fill(cr);
    floorTiles(cr, w, h, rgb(0xbfd8e8), rgb(0xaecbe0), 90);
    window(cr, 300 + v * 60, 180, 420, 300, rgb(0x9fd8ff));
    // Red cross sign and a bed on the far side.
    roundRect(cr, 1700 - v * 40, 150, 220, 220, 30);
    fillShaded(cr, rgb(0xffffff), 5);
    set(cr, rgb(0xf04848));
    // Both bars are centred on (1810 - v * 40, 260), the middle of the plate, so the three v * 40
    // offsets have to change together.
    cairo_rectangle(cr, 1785 - v * 40, 180, 50, 160);
    cairo_rectangle(cr, 1730 - v * 40, 235, 160, 50);
    cairo_fill(cr);
    roundRect(cr, 1500, 620, 600, 140, 30);
    fillShaded(cr, rgb(0x7fc8f8), 5);
    roundRect(cr, 1520, 580, 160, 70, 30);
    fillShaded(cr, rgb(0xffffff), 4);
    for (double lx : {1530.0, 2070.0}) {
        // The legs reach from the underside of the bed at 760 down to the floor line at 830.
        cairo_rectangle(cr, lx, 760, 20, 70);
        fillFlat(cr, rgb(0x8fa0b0));
    }
    // A medicine cabinet.
    roundRect(cr, 900, 200, 260, 320, 16);
    fillShaded(cr, rgb(0xf2f7fa), 5);
    for (int s = 0; s < 3; ++s) {
        cairo_rectangle(cr, 920, 300 + s * 80, 220, 8);
        fillFlat(cr, rgb(0xb0c4d0));
        for (int b = 0; b < 4; ++b) {
            // A bottle ends at 250 + 50 = 300, exactly on its shelf. The colour index (b + s + v)
            // % 4 moves on by one per shelf and per variant, so neighbouring shelves start with
            // different colours.
            roundRect(cr, 930 + b * 52, 250 + s * 80, 34, 50, 8);
            const uint32_t c[] = {0xff8a8a, 0x8ad0ff, 0xffd36b, 0x9be38a};
            fillShaded(cr, rgb(c[(b + s + v) % 4]), 2);
        }
    }
}

void kitchen(cairo_t* cr, double w, double h, int v) {
    const uint32_t walls[] = {0xfff3c4, 0xffe2cc, 0xe2f5d6, 0xdff0ff, 0xf8e0f0};
    wall(cr, w, rgb(walls[v]), shade(rgb(walls[v]), 0.92));
    // Tiled splash-back with cupboards above and below.
    set(cr, rgb(0xffffff, 0.5));
    // Squares of 74 px on an 80 px pitch leave 6 px joints. The last row starts at 580 and reaches
    // 657; the worktop drawn later from 640 covers its lower end.
    for (double x = 0; x < w; x += 80)
        for (double y = 420; y < 640; y += 80) cairo_rectangle(cr, x + 3, y + 3, 74, 74);
    cairo_fill(cr);
    const uint32_t doors[] = {0xf28f5c, 0x6cb8e6, 0x8bd17c, 0xf5b942, 0xd98ad9};
    // For w = 2400 the last door starts at 2180 and runs past the right edge, so the row looks as
    // if it continues.
    for (double x = 80; x < w - 200; x += 300) {
        roundRect(cr, x, 100, 260, 260, 18);
        fillShaded(cr, rgb(doors[v]), 5);
        circle(cr, x + 230, 230, 10);
        fillFlat(cr, rgb(0xffffff));
    }
    roundRect(cr, 0, 640, w, 60, 10);
    fillShaded(cr, rgb(0xd9c3a5), 4);
    for (double x = 60; x < w - 100; x += 300) {
        roundRect(cr, x, 700, 260, 130, 14);
        fillShaded(cr, shade(rgb(doors[v]), 0.9), 5);
    }
    floorTiles(cr, w, h, rgb(0xe8d2b0), rgb(0xd9bf98), 100);
    // With its frame the window spans 396 to 624, which fits between the upper doors ending at 360
    // and the worktop at 640.
    window(cr, 1050, 410, 300, 200, rgb(0xa8dcff));
    // A pot on the worktop.
    roundRect(cr, 500, 560, 170, 90, 20);
    fillShaded(cr, rgb(0xe05a5a), 4);
}

void playground(cairo_t* cr, double w, double h, int v) {
    const uint32_t skies[] = {0x8fd3ff, 0x9fe0ff, 0xffc9a8, 0xb8c8ff, 0x9ff0e0};
    // Fades from the tinted sky colour to white at the floor line. The paint covers the whole
    // canvas, and the hills and grass then hide the lower part. The context holds its own
    // reference to the pattern, so it can be destroyed right after painting.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kFloor);
    const Rgba s = rgb(skies[v]);
    cairo_pattern_add_color_stop_rgb(g, 0, s.r * 0.8, s.g * 0.9, s.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 1, 1);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    circle(cr, 300 + v * 350, 170, 90);
    fillFlat(cr, rgb(0xffe45c));
    for (int c = 0; c < 5; ++c) {
        const double cx = 200 + c * 500 + v * 40, cy = 120 + (c % 2) * 80;
        for (int p = 0; p < 4; ++p) circle(cr, cx + p * 55, cy + (p % 2 ? -20 : 0), 50);
        fillFlat(cr, rgb(0xffffff, 0.95));
    }
    // Rolling hills and grass.
    cairo_move_to(cr, 0, 640);
    // The skyline swings between 580 and 660. Adding v as a phase in radians gives each variant
    // another outline. The 40 px steps land exactly on w for both widths in use, 2400 and 1920;
    // otherwise the last stretch would slope straight to the bottom corner.
    for (double x = 0; x <= w; x += 40) cairo_line_to(cr, x, 620 + 40 * std::sin(x / 260 + v));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillFlat(cr, rgb(0x8fd66a));
    cairo_rectangle(cr, 0, kFloor - 30, w, h);
    fillFlat(cr, rgb(0x6cc24a));
    // Trees and a slide.
    for (double tx : {180.0, 620.0, 1900.0, 2250.0}) {
        cairo_rectangle(cr, tx - 20, 500, 40, 200);
        fillFlat(cr, rgb(0x8b5a2b));
        circle(cr, tx, 470, 110);
        fillShaded(cr, rgb(0x4caf50), 5);
    }
    cairo_move_to(cr, 1400, 760);
    cairo_line_to(cr, 1650, 460);
    cairo_line_to(cr, 1700, 460);
    cairo_line_to(cr, 1460, 780);
    cairo_close_path(cr);
    fillShaded(cr, rgb(0xff7a59), 4);
    cairo_rectangle(cr, 1690, 460, 24, 330);
    cairo_rectangle(cr, 1770, 460, 24, 330);
    fillFlat(cr, rgb(0x4a90d9));
    // Each rung starts at 1714, where the left rail ends, and is 56 px wide to meet the right rail
    // at 1770.
    for (int r = 0; r < 5; ++r) cairo_rectangle(cr, 1714, 500 + r * 60, 56, 10);
    fillFlat(cr, rgb(0x4a90d9));
    for (double fx = 60; fx < w; fx += 170) {
        // The remainder scatters the flowers without random numbers, so a rebuild gives the same
        // picture. For fx = 60, 420 mod 90 is 60 and y is 970; for fx = 230 it is 80 and y is 990.
        circle(cr, fx, kFloor + 80 + std::fmod(fx * 7, 90), 12);
        const uint32_t c[] = {0xff6b9a, 0xffd84a, 0xffffff};
        fillFlat(cr, rgb(c[int(fx) % 3]));
    }
}

void toilet(cairo_t* cr, double w, double h, int v) {
    const uint32_t walls[] = {0xcdeeff, 0xd8f5e8, 0xffe4ee, 0xe6e0ff, 0xfff4d0};
    wall(cr, w, rgb(walls[v]), shade(rgb(walls[v]), 0.94));
    set(cr, rgb(0xffffff, 0.45));
    for (double x = 0; x < w; x += 100)
        for (double y = 380; y < kFloor; y += 100) cairo_rectangle(cr, x + 4, y + 4, 92, 92);
    cairo_fill(cr);
    // Has to follow the wall tiles, whose last row starts at 780 and reaches below the floor line.
    floorTiles(cr, w, h, rgb(0xa8c8e8), rgb(0x98b8dc), 110);
    // Bathtub with bubbles, a mirror and a towel rail.
    roundRect(cr, 1450, 560, 800, 250, 80);
    fillShaded(cr, rgb(0xffffff), 6);
    for (int b = 0; b < 12; ++b) {
        circle(cr, 1500 + b * 62, 560 - (b % 3) * 18, 34 + (b % 2) * 10);
        fillFlat(cr, rgb(0xeaf8ff), 3, rgb(0xb8dcf0));
    }
    ellipse(cr, 700 + v * 40, 300, 170, 200);
    fillShaded(cr, rgb(0xd8f0ff), 8);
    // Shares the mirror's v * 40 offset so that the highlight stays on the glass.
    gloss(cr, 650 + v * 40, 230, 60, 90, 0.5);
    cairo_rectangle(cr, 200, 360, 260, 16);
    fillFlat(cr, rgb(0xa0a8b0));
    const uint32_t towel[] = {0xff8fab, 0x7fd0ff, 0xffd36b, 0x9be38a, 0xc49bff};
    roundRect(cr, 230, 370, 200, 260, 20);
    fillShaded(cr, rgb(towel[v]), 4);
    // A rubber duck.
    ellipse(cr, 1900, 500, 60, 40);
    circle(cr, 1940, 450, 32);
    fillShaded(cr, rgb(0xffd21f), 4);
    cairo_move_to(cr, 1968, 450);
    cairo_line_to(cr, 1995, 458);
    cairo_line_to(cr, 1968, 466);
    fillFlat(cr, rgb(0xff8a1f));
}

// Fixes the variant to fit the paint signature without v. At 1920 px wide, the tree at 2250 falls
// outside the picture.
void buildingBg(cairo_t* cr, double w, double h) { playground(cr, w, h, 1); }

void building(cairo_t* cr, double w, double h, bool hospitalBuilding) {
    const Rgba walls = hospitalBuilding ? rgb(0xf8f8ff) : rgb(0xffe0b8);
    roundRect(cr, 40, 170, w - 80, h - 190, 30);
    fillShaded(cr, walls, 8);
    cairo_move_to(cr, 10, 200);
    cairo_line_to(cr, w / 2, 20);
    cairo_line_to(cr, w - 10, 200);
    cairo_close_path(cr);
    fillShaded(cr, hospitalBuilding ? rgb(0x4a9be8) : rgb(0xe8604a), 8);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            roundRect(cr, 90 + c * 130, 250 + r * 130, 90, 90, 14);
            fillShaded(cr, rgb(0x9fd8ff), 4);
        }
    // Drawn after the windows because its top, at 450 for h = 640, overlaps the lower middle
    // window, which ends at 470.
    roundRect(cr, w / 2 - 70, h - 190, 140, 170, 20);
    fillShaded(cr, hospitalBuilding ? rgb(0x6cc24a) : rgb(0x9b6a3f), 5);
    if (hospitalBuilding) {
        circle(cr, w / 2, 120, 55);
        fillFlat(cr, rgb(0xffffff), 4, rgb(0x4a9be8));
        set(cr, rgb(0xf04848));
        cairo_rectangle(cr, w / 2 - 12, 85, 24, 70);
        cairo_rectangle(cr, w / 2 - 35, 108, 70, 24);
        cairo_fill(cr);
    } else {
        heart(cr, w / 2, 125, 80);
        fillShaded(cr, rgb(0xff6b9a), 4);
    }
}

} // namespace

void addBackgroundJobs(PackWriter& pack) {
    using Room = void (*)(cairo_t*, double, double, int);
    const std::pair<const char*, Room> rooms[] = {{"res/Backgrounds/hospital", hospital},
                                                  {"res/Backgrounds/Kitchen", kitchen},
                                                  {"res/Backgrounds/Playing ground", playground},
                                                  {"res/Backgrounds/Toilet", toilet}};
    for (const auto& [stem, room] : rooms)
        for (int v = 1; v <= 5; ++v) {
            // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
            // Capturing the function pointer and v by value also leaves the job independent of the
            // local rooms table. File numbers run from 1 to 5 while rooms count from 0, so v - 1
            // is passed.
            Room r = room;
            addPicture(pack, numbered(stem, v) + ".png", 2400, 1080,
                       [r, v](cairo_t* cr, double w, double h) { r(cr, w, h, v - 1); });
        }
    addPicture(pack, "res/SelectBuilding/bg.png", 1920, 1080, buildingBg);
    addPicture(pack, "res/SelectBuilding/b1.png", 540, 640,
               [](cairo_t* cr, double w, double h) { building(cr, w, h, true); });
    addPicture(pack, "res/SelectBuilding/b2.png", 540, 640,
               [](cairo_t* cr, double w, double h) { building(cr, w, h, false); });
}

} // namespace content
