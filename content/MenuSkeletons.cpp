// The skeletons outside the play scene's props: the help pointer, the title, the two level maps, the
// vehicles of the catalogue, and the open mouth of the teeth close-up.
#include "content/MenuSkeletons.h"

#include "content/Catalogue.h"
#include "content/ComplaintArt.h"
#include "content/ContentRequirements.h"
#include "content/PackWriter.h"
#include "content/Pictures.h"

#include <cmath>

namespace content {
namespace {

using namespace draw;

// The centres are fractions of the width and height, the radii of the height. A single fill after
// the loop paints the puffs as one shape, so the slightly transparent white does not build up
// where they overlap.
CanvasPtr cloudPicture() {
    return drawPicture(320, 150, [](cairo_t* cr, double w, double h) {
        const double puffs[][3] = {{0.25, 0.6, 0.22}, {0.45, 0.4, 0.3}, {0.7, 0.55, 0.24}, {0.5, 0.7, 0.25}};
        for (const auto& p : puffs) circle(cr, w * p[0], h * p[1], h * p[2] * 1.3);
        fillFlat(cr, rgb(0xffffff, 0.95));
    });
}

// The map of one building: a wide landscape cut into tiles, a winding path with fifteen stops.
Paint mapTile(int building, int tile, int tiles, double tileW, double mapH) {
    // Everything is captured by value because the painter runs after this function has returned.
    // The building must be 1 or 2, as it indexes the colour tables.
    return [=](cairo_t* cr, double, double) {
        // Each tile paints the whole map, shifted so that its own part falls on the canvas. For
        // tile 2, map position 2300 lands at 300, and shapes crossing an edge continue in the
        // neighbouring tile.
        cairo_translate(cr, -tile * tileW, 0);
        const double mapW = tileW * tiles;
        const uint32_t sky[] = {0x8fd3ff, 0xffc08a};
        const uint32_t land[] = {0x7ccf5a, 0xf0d890};
        verticalGradient(cr, 0, 0, mapW, mapH * 0.45, rgb(sky[building - 1]), shade(rgb(sky[building - 1]), 1.4));
        // Hills, then the ground.
        for (int i = 0; i < 9; ++i) {
            // On a 4000-wide map the hills stand 500 apart with a half-width of about 444, so they
            // overlap into one ridge. The first and last are centred on the map's edges.
            ellipse(cr, i * mapW / 8, mapH * 0.42, mapW / 9, mapH * 0.16);
            fillFlat(cr, shade(rgb(land[building - 1]), 0.85));
        }
        // Painted after the hills to cover their lower halves. It starts at 0.4, above the end of
        // the sky at 0.45, so no gap can open between them.
        cairo_rectangle(cr, 0, mapH * 0.4, mapW, mapH * 0.6);
        fillFlat(cr, rgb(land[building - 1]));
        if (building == 2) { // the seaside: water beyond the sand
            cairo_rectangle(cr, 0, mapH * 0.22, mapW, mapH * 0.08);
            fillFlat(cr, rgb(0x4ab0e0));
        }
        // The path through the fifteen stops (the same curve as the button bones).
        cairo_new_path(cr);
        for (int n = 1; n <= 15; ++n) {
            const auto p = levelStop(n);
            // Skeleton heights grow upwards and canvas heights downwards, hence the flip; the
            // extra 40 puts the path a little below the button. Stop 1 is at height 645, which
            // gives y = 395.
            const double x = p.first, y = mapH - p.second + 40;
            // The path starts 200 before the first stop, so the road leads up to it.
            if (n == 1) cairo_move_to(cr, x - 200, y);
            cairo_line_to(cr, x, y);
        }
        set(cr, building == 1 ? rgb(0xe8d0a0) : rgb(0xd8b070));
        cairo_set_line_width(cr, 70);
        // The path is made of straight pieces, and round joins hide the corners at the stops.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // Trees or palms between the stops.
        for (int i = 0; i < 24; ++i) {
            // Beside the path, never on it: one row on the far side, one along the bottom.
            const double x = 80 + i * mapW / 24, y = mapH * (i % 2 ? 0.97 : 0.36);
            if (building == 1) {
                cairo_rectangle(cr, x - 8, y - 40, 16, 50);
                fillFlat(cr, rgb(0x8a5a2a));
                circle(cr, x, y - 70, 45);
                fillShaded(cr, rgb(0x3a9a3a), 3);
            } else {
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + 10, y - 40, x - 5, y - 80, x + 15, y - 120);
                set(cr, rgb(0x9a6a3a));
                cairo_set_line_width(cr, 12);
                cairo_stroke(cr);
                for (int k = 0; k < 5; ++k) {
                    // The angles run from pi to two pi, where the sine is zero or negative, so the
                    // fronds fan out over the top of the trunk. The middle one, k = 2, is centred
                    // at x + 15, y - 128.
                    const double a = M_PI + k * M_PI / 4;
                    ellipse(cr, x + 15 + std::cos(a) * 40, y - 120 + std::sin(a) * 18 + 10, 40, 12);
                    fillFlat(cr, rgb(0x4ab04a));
                }
            }
        }
    };
}

// Tiles, stops and clouds share one coordinate space of 4000 by 1000 units with the root at the
// lower left. The tile count and size set here also go to the painter, so both sides agree on the
// map's width.
SkeletonBuilder levelMap(int building) {
    const int tiles = 4;
    const double tileW = 1000, mapH = 1000;
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    for (int t = 0; t < tiles; ++t) {
        const std::string name = numbered("map", t + 1);
        // Tiles reach a few pixels into the next one so filtering never shows a seam between them; the
        // last one ends with the map, so the map's bounds are exactly its painted width.
        const int width = int(tileW) + (t + 1 < tiles ? 4 : 0);
        // A picture is centred on its bone, so half the real width is added. The first tile is
        // 1004 wide and sits at 502, covering 0 to 1004; the last is 1000 wide at 3500 and ends at
        // 4000.
        b.bone(name, "root", tileW * t + width / 2.0, mapH / 2);
        b.slot(name, name, name);
        b.region("default", name, name, name, drawPicture(width, int(mapH), mapTile(building, t, tiles, tileW, mapH)),
                 2);
    }
    // These bones carry no picture here; they mark places. They come from the same function as the
    // painted path, so moving a stop moves both, and the Pet bone stays 420 below its button.
    for (int n = 1; n <= 15; ++n) {
        const auto p = levelStop(n);
        b.bone(numbered("button", n), "root", p.first, p.second);
        b.bone(numbered("Pet", n), "root", p.first, p.second - 420);
    }
    CanvasPtr cloud = cloudPicture();
    SkeletonAnimation& clouds = b.animation("CloudAnimation");
    for (int c = 1; c <= 4; ++c) {
        const std::string name = numbered("cloud", c);
        // Odd clouds hang at 820 and even ones at 880, one above each 1000-unit stretch of the
        // map.
        const double x = 400 + (c - 1) * 1000.0, y = 880 - (c % 2) * 60;
        b.bone(name, "root", x, y);
        b.slot(name, name, "cloud");
        // The first cloud brings the picture; the others name the same one and pass null, so it is
        // drawn once.
        b.region("default", name, "cloud", "cloud", c == 1 ? cloud : nullptr);
        // The last key equals the first, so the 20-second drift can repeat without a jump.
        clouds.translate(name, {{0, 0, 0}, {10, 500, 0}, {20, 0, 0}});
    }
    return b;
}

SkeletonBuilder pointer() {
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    b.bone("pointer", "root", 0, 0);
    b.slot("arrow", "pointer", "arrow");
    // A bold arrow pointing down; its tip is the skeleton's origin, so it points at the spot it is put on.
    b.region("default", "arrow", "arrow", "arrow",
             drawPicture(120, 160,
                         [](cairo_t* cr, double w, double h) {
                             // The outline starts at the tip, 6 pixels above the lower edge to
                             // leave room for the shading. The picture is 160 high and raised by
                             // 80, which puts that lower edge on the bone.
                             cairo_move_to(cr, w / 2, h - 6);
                             cairo_line_to(cr, 6, h * 0.5);
                             cairo_line_to(cr, w * 0.3, h * 0.5);
                             cairo_line_to(cr, w * 0.3, 6);
                             cairo_line_to(cr, w * 0.7, 6);
                             cairo_line_to(cr, w * 0.7, h * 0.5);
                             cairo_line_to(cr, w - 6, h * 0.5);
                             cairo_close_path(cr);
                             fillShaded(cr, rgb(0xffb020), 6);
                             gloss(cr, w * 0.45, h * 0.25, w * 0.08, h * 0.15, 0.5);
                         }),
             0, 80);
    // The ring starts fully transparent and shows when an animation raises its alpha. It hangs on
    // the root instead of the pointer, so it stays on the spot while the arrow moves.
    b.slot("ring", "root", "ring", "ffffff00");
    b.region("default", "ring", "ring", "ring", drawPicture(120, 120, [](cairo_t* cr, double w, double h) {
                 circle(cr, w / 2, h / 2, w / 2 - 8);
                 set(cr, rgb(0xffffff));
                 cairo_set_line_width(cr, 8);
                 cairo_stroke(cr);
             }));
    SkeletonAnimation& tap = b.animation("button");
    // The arrow comes down in 0.3 s, and at that moment the ring is brightest and the whole
    // skeleton smallest, which reads as a press. By 0.8 s all three are back at their start
    // values.
    tap.translate("pointer", {{0, 0, 20}, {0.3, 0, 0}, {0.5, 0, 0}, {0.8, 0, 20}});
    tap.rgba("ring", {{0, "ffffff00"}, {0.3, "ffffffff"}, {0.8, "ffffff00"}});
    tap.scale("root", {{0, 1, 1}, {0.3, 0.95, 0.95}, {0.8, 1, 1}});
    SkeletonAnimation& arrow = b.animation("arrow");
    // Bobs without touching the ring, which therefore keeps its transparent setup colour.
    arrow.translate("pointer", {{0, 0, 40}, {0.4, 0, 0}, {0.8, 0, 40}});
    SkeletonAnimation& stop = b.animation("pointStop");
    // Unlike the other two, this one ends with the arrow resting on the spot while the ring fades
    // out.
    stop.translate("pointer", {{0, 0, 30}, {0.35, 0, 0}, {1.0, 0, 0}});
    stop.rgba("ring", {{0, "ffffff00"}, {0.35, "ffffffff"}, {1.0, "ffffff00"}});
    return b;
}

// The word and the colour table go together: a longer word needs more colours, and the 2.5 that
// centres the letters has to change too.
SkeletonBuilder title() {
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    const std::string word = "LUMARO";
    const uint32_t colours[] = {0xff5a5a, 0xffa030, 0xffd030, 0x5ac85a, 0x4aa8ff, 0xb070f0};
    // Both references are used until the end of the function, while bones, slots and a second
    // animation are added, so the builder must not move its animations.
    SkeletonAnimation& in = b.animation("animation");
    SkeletonAnimation& idle = b.animation("idle");
    b.bone("paw", "root", 0, -180);
    b.slot("paw", "paw", "paw");
    b.region("default", "paw", "paw", "paw", drawPicture(180, 160, [](cairo_t* cr, double w, double h) {
                 ellipse(cr, w / 2, h * 0.65, w * 0.3, h * 0.26);
                 fillShaded(cr, rgb(0xff7aa0), 4);
                 for (int i = 0; i < 4; ++i) {
                     // The two outer toes sit lower than the inner ones, which gives the arc of a
                     // paw.
                     circle(cr, w * (0.2 + 0.2 * i), h * (i == 0 || i == 3 ? 0.35 : 0.2), w * 0.1);
                     fillShaded(cr, rgb(0xff7aa0), 3);
                 }
             }));
    // The paw stays at zero size for the first second, then overshoots to 1.2 and settles. The
    // last letter touches down at 0.95 s, so the paw appears just after it.
    in.scale("paw", {{0, 0, 0}, {1.0, 0, 0}, {1.3, 1.2, 1.2}, {1.5, 1, 1}});
    for (size_t i = 0; i < word.size(); ++i) {
        const std::string name = std::string("letter") + std::to_string(i + 1);
        // Six letters have their middle at index 2.5, so they run from -475 to 475 in steps of
        // 190.
        const double x = (double(i) - 2.5) * 190;
        b.bone(name, "root", x, 0);
        b.slot(name, name, name);
        // An array instead of a pointer, so the painter's capture copies the character and its
        // terminator.
        const char ch[2] = {word[i], 0};
        const uint32_t colour = colours[i];
        b.region("default", name, name, name, drawPicture(200, 240, [ch, colour](cairo_t* cr, double w, double h) {
                     text(cr, ch, w / 2, h / 2, 200, rgb(colour), rgb(0xffffff), 16);
                 }));
        const double t0 = 0.12 * double(i);
        // Each letter waits above the screen position, drops 20 too far and springs back. The
        // third one, with t0 = 0.24, lands at 0.59 and rests at 0.74.
        in.translate(name, {{0, 0, 700}, {t0, 0, 700}, {t0 + 0.35, 0, -20}, {t0 + 0.5, 0, 0}});
        // The peak comes 0.1 s later for each letter, from 0.5 to 1.0, so a wave runs through the
        // word; the shared end at 2.0 keeps the letters together on repeat.
        idle.translate(name, {{0, 0, 0}, {0.5 + 0.1 * double(i), 0, 18}, {2.0, 0, 0}});
    }
    return b;
}

// The index chooses the body colour and wraps after three; the name chooses the emblem and
// prefixes the picture names, so vehicles written to the same folder do not share pictures.
SkeletonBuilder vehicle(const std::string& name, size_t index) {
    const uint32_t colours[] = {0xffffff, 0xff9ad0, 0xffd030};
    const uint32_t colour = colours[index % 3];
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    b.bone("body", "root", 0, 130);
    b.slot("body", "body", "body");
    b.region("default", "body", "body", name + "/body",
             drawPicture(460, 220, [name, colour](cairo_t* cr, double w, double h) {
                 roundRect(cr, 10, 40, w - 20, h - 60, 30);
                 fillShaded(cr, rgb(colour), 5);
                 roundRect(cr, w * 0.62, 10, w * 0.3, h * 0.5, 20);
                 fillShaded(cr, rgb(colour), 5);
                 roundRect(cr, w * 0.66, 24, w * 0.22, h * 0.26, 10);
                 fillFlat(cr, rgb(0x9fd8ff));
                 for (int i = 0; i < 3; ++i) {
                     // The windows end at 30 + 180 + 70 = 280, just short of the cab, which starts
                     // at 285.
                     roundRect(cr, 30 + i * 90, 64, 70, 50, 10);
                     fillFlat(cr, rgb(0x9fd8ff));
                 }
                 if (name == "Ambulance") {
                     cairo_rectangle(cr, w * 0.38, h * 0.6, 16, 50);
                     // The cross bar is 50 long over a 16-wide post, so it starts 17 to the left
                     // and 17 down to be centred. Both bars go into one fill.
                     cairo_rectangle(cr, w * 0.38 - 17, h * 0.6 + 17, 50, 16);
                     fillFlat(cr, rgb(0xf04848));
                 } else {
                     heart(cr, w * 0.4, h * 0.7, 50);
                     fillFlat(cr, rgb(0xff5a8a));
                 }
             }));
    SkeletonAnimation& drive = b.animation("animation");
    SkeletonAnimation& idle = b.animation("idle");
    for (int wheel = 0; wheel < 2; ++wheel) {
        const std::string w = numbered("wheel", wheel + 1);
        // The wheel picture is 90 high, so a bone at 45 puts its lower edge at the root's height,
        // which serves as the ground.
        b.bone(w, "root", wheel == 0 ? -130 : 130, 45);
        b.slot(w, w, "wheel");
        b.region("default", w, "wheel", name + "/wheel",
                 wheel == 0 ? drawPicture(90, 90,
                                          [](cairo_t* cr, double cw, double ch) {
                                              circle(cr, cw / 2, ch / 2, cw / 2 - 4);
                                              fillShaded(cr, rgb(0x3a3a44), 4);
                                              circle(cr, cw / 2, ch / 2, cw * 0.2);
                                              fillFlat(cr, rgb(0xd0d8e0));
                                          })
                            : nullptr);
        // The negative turn is clockwise, which suits a vehicle whose cab is on the right. A full
        // turn ends in the starting pose, so the drive can loop.
        drive.rotate(w, {{0, 0}, {0.5, -180}, {1.0, -360}});
    }
    // The body bounces twice per wheel turn; when idle it rises by half as much, once in two
    // seconds.
    drive.translate("body", {{0, 0, 0}, {0.25, 0, 6}, {0.5, 0, 0}, {0.75, 0, 6}, {1.0, 0, 0}});
    idle.translate("body", {{0, 0, 0}, {1.0, 0, 3}, {2.0, 0, 0}});
    return b;
}

} // namespace

// Counts from 1. Stop 1 is at x = 250 and stop 15 at 3820, with heights between 520 and 660. The
// painted road and the button bones both use it, so they cannot drift apart.
std::pair<double, double> levelStop(int n) {
    // Fifteen stops along the 4000-unit map, rising and falling in a gentle wave.
    return {250 + (n - 1) * 255.0, 590 + 70 * std::sin(n * 0.9)};
}

SkeletonBuilder buildTeethRepair() {
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    b.bone("jawTop", "root", 0, 150);
    b.bone("jawBottom", "root", 0, -40);
    b.slot("mouth", "root", "mouth");
    b.region("default", "mouth", "mouth", "mouth",
             drawPicture(780, 480,
                         [](cairo_t* cr, double w, double h) {
                             ellipse(cr, w / 2, h / 2, w / 2 - 6, h / 2 - 6);
                             fillShaded(cr, rgb(0xf07a8a), 8);
                             ellipse(cr, w / 2, h / 2, w * 0.42, h * 0.38);
                             fillFlat(cr, rgb(0x6a1a2a));
                             ellipse(cr, w / 2, h * 0.78, w * 0.26, h * 0.12);
                             fillShaded(cr, rgb(0xff8a9a), 3);
                             for (int row = 0; row < 2; ++row)
                                 for (int i = 0; i < 6; ++i) {
                                     // The teeth are 93.6 apart. Measured from the middle of the
                                     // picture their centres are at about -234, -140, -47, 47, 140
                                     // and 234, the x values used for the patches and holes below;
                                     // a change here must be repeated there.
                                     const double x = w * (0.2 + 0.12 * i), y = row == 0 ? h * 0.14 : h * 0.64;
                                     roundRect(cr, x - 36, y, 72, h * 0.2, 16);
                                     fillShaded(cr, rgb(0xfffaf0), 3);
                                 }
                         }),
             0, 50);
    // Spots sit on the jaw that carries them; places are in skeleton units around the mouth's middle.
    struct Spot {
        const char* name;
        const char* key;
        const char* jaw;
        double x, y;
        bool shown;
    };
    // The name is used for both bone and slot and must be unique, while spots with the same key
    // share a picture.
    const Spot spots[] = {
        {"badBreath1", "badBreath", "root", 0, 90, true},
        {"throat1", "throat", "root", -60, 60, true},
        {"throat2", "throat", "root", 60, 60, true},
        {"dirtyPatch1", "dirtyPatch", "jawTop", -234, 80, true},
        {"dirtyPatch2", "dirtyPatch", "jawTop", 47, 80, true},
        {"dirtyPatch3", "dirtyPatch", "jawTop", 234, 80, true},
        {"dirtyPatch4", "dirtyPatch", "jawBottom", -140, -20, true},
        {"dirtyPatch5", "dirtyPatch", "jawBottom", 47, -20, true},
        {"dirtyPatch6", "dirtyPatch", "jawBottom", 234, -20, true},
        {"hole1", "hole", "jawTop", -140, 70, true},
        {"hole2", "hole", "jawTop", 140, 70, true},
        {"hole3", "hole", "jawBottom", -234, -25, true},
        {"hole4", "hole", "jawBottom", 140, -25, true},
        {"pimples1", "pimples", "jawBottom", -90, -110, false},
        {"pimples2", "pimples", "jawBottom", 90, -110, false},
    };
    // A key looked up for the first time starts as false, so its first spot draws the picture and
    // later ones pass null: dirtyPatch1 draws, dirtyPatch2 to dirtyPatch6 reuse it.
    std::map<std::string, bool> drawn;
    for (const Spot& s : spots) {
        b.bone(s.name, s.jaw, s.x, s.y);
        // A spot that is not shown starts with an empty slot, but its region is still added below,
        // so it can be switched on by name.
        b.slot(s.name, s.name, s.shown ? s.key : "");
        b.region("default", s.name, s.key, s.key, drawn[s.key] ? nullptr : complaintPicture(s.key));
        drawn[s.key] = true;
    }
    SkeletonAnimation& a = b.animation("animation");
    // The jaws part by 18 units at one second, 12 down and 6 up, carrying the spots attached to
    // them, and are back together at two.
    a.translate("jawBottom", {{0, 0, 0}, {1.0, 0, -12}, {2.0, 0, 0}});
    a.translate("jawTop", {{0, 0, 0}, {1.0, 0, 6}, {2.0, 0, 0}});
    return b;
}

// The skeletons are built inside the jobs, not while they are being registered. The pack and the
// vehicle list are captured by reference and must still exist when the jobs run; the loop counters
// are copied, because they change and then go away.
void addMenuSkeletonJobs(PackWriter& pack) {
    pack.add("res/UI/tutorial_arrow", [&pack] { return pointer().write(pack.path("res/UI"), "tutorial_arrow"); });
    pack.add("res/Backgrounds/Title", [&pack] { return title().write(pack.path("res/Backgrounds"), "Title"); });
    for (int building = 1; building <= 2; ++building)
        pack.add(numbered("res/Backgrounds/LevelSelectBg", building), [&pack, building] {
            return levelMap(building).write(pack.path("res/Backgrounds"), numbered("LevelSelectBg", building));
        });
    const std::vector<std::string>& vehicles = vehicleNames();
    for (size_t i = 0; i < vehicles.size(); ++i)
        pack.add(contentRequirements().catalogue.vehicleFolder + vehicles[i], [&pack, &vehicles, i] {
            return vehicle(vehicles[i], i).write(pack.path(contentRequirements().catalogue.vehicleFolder), vehicles[i]);
        });
    pack.add("res/Pets/teethRepair",
             [&pack] { return buildTeethRepair().write(pack.path("res/Pets"), "teethRepair"); });
}

} // namespace content
