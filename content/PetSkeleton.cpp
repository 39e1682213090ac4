// The shared pet skeleton: one skin per pet of the catalogue, every numbered spot the care scripts reach, and
// the animations the scenes play. Skeleton units: the pet's feet stand on y = 0, x = 0 is its middle.
#include "content/PetSkeleton.h"

#include "content/Catalogue.h"
#include "content/ComplaintArt.h"
#include "content/ContentRequirements.h"
#include "content/PackWriter.h"
#include "content/Pictures.h"
#include "content/SkeletonBuilder.h"

#include <cmath>
#include <map>

namespace content {
namespace {

using namespace draw;

// One bone of the pet's body. Positions are absolute, which makes them easy to compare with the
// spots; buildPetSkeleton turns them into offsets from the parent.
struct PartBone {
    const char* name;
    const char* parent;
    double x, y; // world position, skeleton units
};

// Parent before child; positions are where each part's picture is centred.
const PartBone kParts[] = {
    {"hip", "root", 0, 0},     {"body", "hip", 0, 140},  {"head", "body", 0, 330},  {"earL", "head", -95, 440},
    {"earR", "head", 95, 440}, {"tail", "hip", 128, 95}, {"footL", "hip", -85, 25}, {"footR", "hip", 85, 25},
    {"pawL", "body", -45, 45}, {"pawR", "body", 45, 45}, {"face", "head", 0, 320},  {"belly", "body", 0, 120},
};

} // namespace

// The list is built on the first call and shared afterwards. Each name must equal a base name plus
// its number from the content requirements, because buildPetSkeleton looks up the pictures of a
// spot by that name. The order matters too: slots are added in list order, after those of the
// body.
const std::vector<PetSpot>& petSpotPlaces() {
    // Spots that show at the same time never overlap: the hospital's complaints, the toilet's dirt, and the
    // feet close-up each have their own places (the hair is shared by the hospital brush and the toilet).
    static const std::vector<PetSpot> spots = {
        // Hospital, on the body (a 40-unit grid).
        {"cut1", -80, 210},
        {"rash1", -40, 210},
        {"ticks1", 40, 210},
        {"Thorn1", 80, 210},
        {"insects1", -80, 170},
        {"Thorn2", -40, 170},
        {"SprayRash1", 0, 165},
        {"cut2", 40, 170},
        {"rash2", 80, 170},
        {"ticks2", -80, 130},
        {"rash3", -40, 130},
        {"insects2", 40, 130},
        {"Thorn3", 80, 130},
        {"cut3", -80, 90},
        {"insects3", 0, 95},
        {"ticks3", 80, 90},
        // Hospital, feet and head.
        {"trap1", 88, 22},
        {"mud feet1", -88, 20},
        {"mud feet2", 42, 22},
        {"hair1", -100, 390},
        {"hair2", -55, 425},
        {"hair3", 0, 438},
        {"hair4", 55, 425},
        {"hair5", 100, 390},
        {"pimple1", -88, 300},
        {"pimple2", 88, 300},
        {"pimple3", 0, 388},
        {"lice1", -122, 345},
        {"lice2", 122, 345},
        {"lice3", -100, 470},
        {"lice4", 100, 470},
        {"mouth1", 0, 280},
        {"InjectionBone1", -100, 150},
        // Kitchen.
        {"mouth prop1", 0, 272},
        // Toilet.
        {"leaf1", -80, 210},
        {"mud1", -40, 205},
        {"dirt1", 40, 210},
        {"leaf2", 85, 200},
        {"mud2", -80, 150},
        {"dirt2", 0, 160},
        {"leaf3", 55, 150},
        {"leaf4", -30, 105},
        {"mud3", 40, 95},
        {"dirt3", -85, 85},
        {"mud4", 85, 110},
        {"bubbles on body1", -75, 200},
        {"bubbles on body2", 0, 215},
        {"bubbles on body3", 75, 200},
        {"bubbles on body4", -55, 140},
        {"bubbles on body5", 55, 140},
        {"bubbles on body6", -70, 75},
        {"bubbles on body7", 0, 95},
        {"bubbles on body8", 70, 75},
        {"drops1", -75, 225},
        {"drops2", 35, 190},
        {"drops3", -30, 125},
        {"drops4", 75, 70},
        {"drops5", 60, 380},
        // The feet close-up.
        {"dust1", -40, 62},
        {"dust2", 100, 48},
        {"hairs1", -125, 30},
        {"hairs2", 48, 78},
        {"pimples1", -75, 110},
        {"pimples2", 88, 118},
    };
    return spots;
}

namespace {

// Chooses the bone a spot moves with from its height alone. "pimple1" at y = 300 follows the head,
// "cut1" at 210 follows the body, and "trap1" at 22 hangs on the hip like the feet. Moving a spot
// across 255 or 40 therefore also changes which animations carry it along.
std::string spotParent(double y) {
    if (y >= 255) return "head";
    if (y < 40) return "hip";
    return "body";
}

// --- body parts of one pet ---

Paint earPaint(const PetKind& k, bool left) {
    // The pet is copied into the closure, so the returned painter does not depend on the lifetime
    // of the reference passed in. The other part painters do the same.
    return [k, left](cairo_t* cr, double w, double h) {
        const Rgba fur = rgb(k.fur), inner = rgb(k.ear);
        cairo_save(cr);
        // The shapes below are those of the left ear. For the right one the x axis is mirrored
        // inside the canvas, so a point at 0.35 w lands at 0.65 w.
        if (!left) {
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        switch (k.ears) {
        case Ears::Pointy:
            cairo_move_to(cr, w * 0.1, h * 0.95);
            cairo_line_to(cr, w * 0.35, h * 0.05);
            cairo_line_to(cr, w * 0.92, h * 0.85);
            cairo_close_path(cr);
            fillShaded(cr, fur, 4);
            cairo_move_to(cr, w * 0.28, h * 0.85);
            cairo_line_to(cr, w * 0.4, h * 0.3);
            cairo_line_to(cr, w * 0.72, h * 0.8);
            cairo_close_path(cr);
            fillFlat(cr, inner);
            break;
        case Ears::Long:
            ellipse(cr, w / 2, h / 2, w * 0.42, h * 0.48);
            fillShaded(cr, fur, 4);
            ellipse(cr, w / 2, h * 0.52, w * 0.22, h * 0.38);
            fillFlat(cr, inner);
            break;
        case Ears::Floppy:
            cairo_move_to(cr, w * 0.75, h * 0.08);
            cairo_curve_to(cr, w * 0.1, h * 0.0, w * 0.0, h * 0.7, w * 0.3, h * 0.95);
            cairo_curve_to(cr, w * 0.6, h * 1.0, w * 0.95, h * 0.6, w * 0.75, h * 0.08);
            cairo_close_path(cr);
            // A floppy ear is a single shape in the ear colour, with no separate inner part.
            fillShaded(cr, rgb(k.ear), 4);
            break;
        case Ears::Round:
        case Ears::Big: {
            // The two kinds also differ in canvas size, see earSize: a big ear gets a radius of
            // 0.48 * 140 = 67.2 px, a round one 0.4 * 100 = 40 px.
            const double r = (k.ears == Ears::Big ? 0.48 : 0.4) * w;
            circle(cr, w / 2, h / 2, r);
            // The colours swap roles here: a round ear is filled with the ear colour and has a
            // lighter centre, while a big ear is fur outside with the ear colour inside.
            fillShaded(cr, k.ears == Ears::Round ? rgb(k.ear) : fur, 4);
            circle(cr, w / 2, h / 2, r * 0.55);
            fillFlat(cr, k.ears == Ears::Big ? inner : shade(rgb(k.ear), 1.3));
            break;
        }
        }
        cairo_restore(cr);
    };
}

// Canvas size of one ear in pixels. Pointy and floppy ears share the default, and so would a newly
// added kind. The shapes in earPaint scale with this size.
std::pair<int, int> earSize(Ears e) {
    switch (e) {
    case Ears::Long:
        return {84, 200};
    case Ears::Big:
        return {140, 140};
    case Ears::Round:
        return {100, 100};
    default:
        return {100, 140};
    }
}

Paint headPaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4);
        fillShaded(cr, rgb(k.fur), 5);
        gloss(cr, w * 0.35, h * 0.2, w * 0.2, h * 0.07, 0.3);
    };
}

Paint facePaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        // The dark patches come before the eyes, which would otherwise be hidden under them. The
        // sign s mirrors both the position and the tilt.
        if (k.name == "Panda")
            for (int s : {-1, 1}) {
                cairo_save(cr);
                cairo_translate(cr, w / 2 + s * 48, h * 0.34);
                cairo_rotate(cr, s * 0.5);
                ellipse(cr, 0, 0, 30, 22);
                fillFlat(cr, rgb(0x303036));
                cairo_restore(cr);
            }
        for (int s : {-1, 1}) {
            circle(cr, w / 2 + s * 48, h / 3, 17);
            fillFlat(cr, rgb(0x2b2b3a));
            // The highlight is shifted by -6 for both eyes and not mirrored with s, so the light
            // seems to come from the same side on each.
            circle(cr, w / 2 + s * 48 - 6, h / 3 - 6, 6);
            fillFlat(cr, rgb(0xffffff));
            circle(cr, w / 2 + s * 88, h * 0.62, 13);
            fillFlat(cr, rgb(0xff8aa0, 0.45));
        }
        // The muzzle is painted before the nose and mouth because both lie on top of it.
        ellipse(cr, w / 2, h * 0.69, 52, 34);
        fillFlat(cr, rgb(k.belly), 2, shade(rgb(k.fur), 0.7));
        ellipse(cr, w / 2, h * 0.6, k.name == "Piggy" ? 22 : 15, 10);
        fillFlat(cr, k.name == "Piggy" ? rgb(0xe06a88) : rgb(0x3a2a2a));
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - 20, h * 0.76);
        // Two curves, mirrored about the middle, meet at one point under the nose and are stroked
        // as a single line.
        cairo_curve_to(cr, w / 2 - 10, h * 0.86, w / 2, h * 0.8, w / 2, h * 0.72);
        cairo_curve_to(cr, w / 2, h * 0.8, w / 2 + 10, h * 0.86, w / 2 + 20, h * 0.76);
        set(cr, rgb(0x3a2a2a));
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
}

Paint bodyPaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 4, h / 2 - 4);
        fillShaded(cr, rgb(k.fur), 5);
    };
}

Paint bellyPaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        fillFlat(cr, rgb(k.belly, 0.95));
    };
}

Paint footPaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
        fillShaded(cr, rgb(k.fur), 4);
        // Three toe lines, 0.18 of the width apart: on the 112 px foot they stand at about x = 36,
        // 56 and 76. They are collected in one path and stroked together below.
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, w / 2 + i * w * 0.18, h * 0.2);
            cairo_line_to(cr, w / 2 + i * w * 0.18, h * 0.45);
        }
        set(cr, shade(rgb(k.fur), 0.55));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    };
}

Paint pawPaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        // The radius is half of the inner width, so the ends become full half circles: a 66 px paw
        // gives a shape 58 px wide with a radius of 29.
        roundRect(cr, 4, 4, w - 8, h - 8, w / 2 - 4);
        fillShaded(cr, k.name == "Panda" ? rgb(0x303036) : rgb(k.fur), 4);
        ellipse(cr, w / 2, h * 0.78, w * 0.25, h * 0.1);
        fillFlat(cr, rgb(0xf4a0b0, 0.7));
    };
}

Paint tailPaint(const PetKind& k) {
    return [k](cairo_t* cr, double w, double h) {
        // Long-eared pets, the bear and the panda get a round tail and leave here; the rest get
        // the curved one below. On the 120 x 110 canvas the radius is 110 * 0.3 = 33 px.
        if (k.ears == Ears::Long || k.name == "Bear" || k.name == "Panda") {
            circle(cr, w * 0.4, h / 2, std::min(w, h) * 0.3);
            fillShaded(cr, k.name == "Panda" ? rgb(0x303036) : rgb(k.belly), 4);
            return;
        }
        cairo_move_to(cr, w * 0.05, h * 0.7);
        cairo_curve_to(cr, w * 0.4, h * 0.9, w * 0.8, h * 0.6, w * 0.85, h * 0.1);
        set(cr, shade(rgb(k.fur), 0.5));
        cairo_set_line_width(cr, k.name == "Fox" ? 34 : k.name == "Mouse" ? 9 : 20);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The path is kept for a second, narrower stroke in the fur colour, so the dark one
        // remains visible as an outline. For the fox, widths of 34 and 28 leave 3 px on each side;
        // each new tail width needs a matching pair.
        cairo_stroke_preserve(cr);
        set(cr, rgb(k.fur));
        cairo_set_line_width(cr, k.name == "Fox" ? 28 : k.name == "Mouse" ? 5 : 15);
        cairo_stroke(cr);
        if (k.name == "Fox") {
            circle(cr, w * 0.85, h * 0.12, 13);
            fillFlat(cr, rgb(0xffffff));
        }
    };
}

// A body part's slot and how to paint it. A null painter marks an ear, whose size depends on the
// pet and therefore comes from earSize instead of w and h.
struct PartArt {
    const char* slot;
    int w, h;
    Paint (*paint)(const PetKind&);
};

// Defines every animation by name. Each key starts with its time, followed by the values for that
// moment. Bones are moved relative to their parents, so a key on the hip carries the whole pet,
// while one on the body leaves the feet and tail where they are.
void addAnimations(SkeletonBuilder& b) {
    {
        SkeletonAnimation& a = b.animation("Happy");
        a.scale("body", {{0, 1, 1}, {0.8, 1.02, 1.04}, {1.6, 1, 1}});
        a.rotate("head", {{0, 0}, {0.8, 4}, {1.6, 0}});
        a.rotate("tail", {{0, 0}, {0.4, 18}, {0.8, 0}, {1.2, 18}, {1.6, 0}});
        a.rotate("earL", {{0, 0}, {0.8, 6}, {1.6, 0}});
        a.rotate("earR", {{0, 0}, {0.8, -6}, {1.6, 0}});
    }
    {
        SkeletonAnimation& a = b.animation("Eating");
        a.translate("head", {{0, 0, 0}, {0.15, 0, -14}, {0.3, 0, 0}, {0.45, 0, -14}, {0.6, 0, 0}});
        a.scale("face", {{0, 1, 1}, {0.15, 1.04, 0.94}, {0.3, 1, 1}, {0.45, 1.04, 0.94}, {0.6, 1, 1}});
    }
    {
        SkeletonAnimation& a = b.animation("HappyJump");
        // The jump lifts the hip by 90 units, and everything else hangs on it. The body is
        // squashed at take-off and on landing at 0.7 and stretched in between; the last 0.1 brings
        // it back to rest.
        a.translate("hip", {{0, 0, 0}, {0.35, 0, 90}, {0.7, 0, 0}, {0.8, 0, 0}});
        a.scale("body", {{0, 1.05, 0.92}, {0.2, 0.97, 1.05}, {0.7, 1.05, 0.92}, {0.8, 1, 1}});
        a.rotate("earL", {{0, 0}, {0.35, 20}, {0.7, 0}, {0.8, 0}});
        a.rotate("earR", {{0, 0}, {0.35, -20}, {0.7, 0}, {0.8, 0}});
        a.event(0.05, "Tools/Whoosh 07");
    }
    {
        SkeletonAnimation& a = b.animation("dance");
        a.rotate("body", {{0, 0}, {0.3, 10}, {0.9, -10}, {1.2, 0}});
        a.translate("hip", {{0, 0, 0}, {0.3, -20, 10}, {0.6, 0, 0}, {0.9, 20, 10}, {1.2, 0, 0}});
        // The head turns against the body it hangs on: at 0.3 the body is at 10 and the head at
        // -8, so the head stays almost upright with a tilt of 2.
        a.rotate("head", {{0, 0}, {0.3, -8}, {0.9, 8}, {1.2, 0}});
        a.event(0, "Magic Chimes 10");
    }
    {
        SkeletonAnimation& a = b.animation("dance3");
        a.rotate("head", {{0, 0}, {0.25, 12}, {0.75, -12}, {1.0, 0}});
        a.scale("hip", {{0, 1, 1}, {0.25, 1.05, 0.95}, {0.5, 1, 1}, {0.75, 1.05, 0.95}, {1.0, 1, 1}});
        a.rotate("tail", {{0, 0}, {0.5, 30}, {1.0, 0}});
        a.rotate("pawL", {{0, 0}, {0.5, -40}, {1.0, 0}});
        a.rotate("pawR", {{0, 0}, {0.5, 40}, {1.0, 0}});
    }
    {
        // The meal leaves crumbs round the mouth that the tissue wipes away.
        SkeletonAnimation& a = b.animation("MouthClean");
        a.attachment("mouth prop1", {{0, "mouth prop"}});
        a.rotate("head", {{0, 0}, {0.4, -6}, {0.8, 0}});
    }
    {
        SkeletonAnimation& a = b.animation("Upset");
        // The keys begin and end on the same drooping pose and not on zero, so a repeat continues
        // without a jump and the pet stays sad throughout.
        a.rotate("head", {{0, -6}, {1.0, -9}, {2.0, -6}});
        a.rotate("earL", {{0, -25}, {1.0, -30}, {2.0, -25}});
        a.rotate("earR", {{0, 25}, {1.0, 30}, {2.0, 25}});
        a.translate("head", {{0, 0, -8}, {1.0, 0, -12}, {2.0, 0, -8}});
    }
    {
        SkeletonAnimation& a = b.animation("Afraid");
        // The body trembles 4 units to either side while the feet and tail, which hang on the hip,
        // stand still. The ears hold one angle for the whole time.
        a.translate("body", {{0, -4, 0}, {0.1, 4, 0}, {0.2, -4, 0}, {0.3, 4, 0}, {0.4, -4, 0}});
        a.rotate("earL", {{0, -40}, {0.4, -40}});
        a.rotate("earR", {{0, 40}, {0.4, 40}});
        a.scale("face", {{0, 1, 1.06}, {0.4, 1, 1.06}});
    }
    {
        SkeletonAnimation& a = b.animation("BP machine");
        // The cuff's slot is empty at the start, so the first key shows it and the empty name at
        // 2.4 takes it off again. It sits on the left paw's bone and therefore swells with the two
        // squeezes below.
        a.attachment("bpCuff", {{0, "bp cuff"}, {2.4, ""}});
        a.scale("pawL", {{0, 1, 1}, {0.6, 1.15, 1}, {1.2, 1, 1}, {1.8, 1.15, 1}, {2.4, 1, 1}});
        a.rotate("head", {{0, 0}, {1.2, 8}, {2.4, 0}});
    }
    // One row per pose: the angle of the head, the left ear and the right ear. Both keys of each
    // bone carry the same angle, so these are still poses held for 0.3.
    const double poses[][3] = {{6, 10, -10}, {-6, -15, 15}, {3, 25, 5}, {-3, -5, -25}};
    for (int i = 0; i < 4; ++i) {
        SkeletonAnimation& a = b.animation(numbered("hospitalPose", i + 1));
        a.rotate("head", {{0, poses[i][0]}, {0.3, poses[i][0]}});
        a.rotate("earL", {{0, poses[i][1]}, {0.3, poses[i][1]}});
        a.rotate("earR", {{0, poses[i][2]}, {0.3, poses[i][2]}});
    }
    // The toilet poses dirty the pet: leaves, tangled hair, mud and dust, each pose with other tangles.
    for (int p = 5; p <= 7; ++p) {
        SkeletonAnimation& a = b.animation("setuppose0" + std::to_string(p));
        for (int i = 1; i <= 4; ++i) a.attachment(numbered("leaf", i), {{0, "leaf"}});
        // Rotates through three hair pictures so that the tangles differ between poses: for p = 5
        // the five places get 1, 2, 3, 1, 2, for p = 6 they get 2, 3, 1, 2, 3, and for p = 7 they
        // get 3, 1, 2, 3, 1.
        for (int i = 1; i <= 5; ++i) a.attachment(numbered("hair", i), {{0, numbered("hair", (i + p) % 3 + 1)}});
        for (int i = 1; i <= 4; ++i) a.attachment(numbered("mud", i), {{0, "mud"}});
        for (int i = 1; i <= 3; ++i) a.attachment(numbered("dirt", i), {{0, "dirt"}});
        // Tilts the head by -5, 0 or 5 for poses 5, 6 and 7.
        a.rotate("head", {{0, (p - 6) * 5.0}, {0.2, (p - 6) * 5.0}});
    }
    {
        SkeletonAnimation& a = b.animation("dropsOn");
        // The drops appear one after another, at 0, 0.08, 0.16, 0.24 and 0.32. Nothing in this
        // animation takes them off again.
        for (int i = 1; i <= 5; ++i) a.attachment(numbered("drops", i), {{0.08 * (i - 1), "drops"}});
        a.scale("body", {{0, 1, 1}, {0.2, 1.04, 0.97}, {0.45, 1, 1}});
    }
}

} // namespace

// Assembles the skeleton in dependent steps: bones of the body, their slots in draw order, one
// skin of pictures per pet, then the spots with their own bones and slots in the default skin, and
// the animations last, which refer to bones and slots by name.
SkeletonBuilder buildPetSkeleton() {
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    // Absolute position of each bone added so far. A part listed before its parent makes the at()
    // below throw.
    std::map<std::string, std::pair<double, double>> world = {{"root", {0, 0}}};
    for (const PartBone& p : kParts) {
        const auto parent = world.at(p.parent);
        // Bones are stored relative to their parent: the left ear at (-95, 440) on the head at (0,
        // 330) becomes (-95, 110).
        b.bone(p.name, p.parent, p.x - parent.first, p.y - parent.second);
        world[p.name] = {p.x, p.y};
    }

    // Draw order: behind the body first, then the body, the face, and every spot on top.
    const PartArt parts[] = {
        {"tail", 120, 110, tailPaint},   {"earL", 0, 0, nullptr},       {"earR", 0, 0, nullptr},
        {"footL", 112, 64, footPaint},   {"footR", 112, 64, footPaint}, {"body", 262, 250, bodyPaint},
        {"belly", 170, 160, bellyPaint}, {"pawL", 66, 100, pawPaint},   {"pawR", 66, 100, pawPaint},
        {"head", 272, 226, headPaint},   {"face", 230, 150, facePaint},
    };
    for (const PartArt& p : parts) b.slot(p.slot, p.slot, p.slot);
    // Starts without a picture, so the cuff stays hidden until "BP machine" shows it.
    b.slot("bpCuff", "pawL");
    for (const PetKind& k : petKinds()) {
        for (const PartArt& p : parts) {
            // Each pet has its own picture, but the slot and attachment names are the same in
            // every skin, so the animations and the draw order serve all pets.
            const std::string region = k.name + "/" + p.slot;
            CanvasPtr pic;
            if (p.paint) {
                pic = drawPicture(p.w, p.h, p.paint(k));
            } else {
                const auto [w, h] = earSize(k.ears);
                pic = drawPicture(w, h, earPaint(k, std::string(p.slot) == "earL"));
            }
            // A long ear's picture is 200 high and would be centred on its bone. Raising it by 50
            // puts the bone nearer to the lower end, so the ear swings from its base.
            const double lift = std::string(p.slot).rfind("ear", 0) == 0 && k.ears == Ears::Long ? 50 : 0;
            b.region(k.name, p.slot, p.slot, region, pic, 0, lift);
        }
    }

    const auto& req = contentRequirements();
    // Attachments get their key from the spot's number through spotAttachment, while a treatment
    // uses the same key at every number.
    std::map<std::string, std::vector<std::string>> keysOf; // slot -> attachment keys
    for (const NumberedSpot& spot : req.petSpots)
        for (int i = 1; i <= spot.count; ++i) {
            for (const std::string& key : spot.attachments)
                keysOf[numbered(spot.base, i)].push_back(spotAttachment(key, i));
            for (const std::string& key : spot.treatments) keysOf[numbered(spot.base, i)].push_back(key);
        }
    // Several spots can share a key, as the four leaf slots do with "leaf". The picture is drawn
    // for the first one only; the later ones pass null under the same region name.
    std::map<std::string, bool> drawn;
    for (const PetSpot& s : petSpotPlaces()) {
        const std::string parent = spotParent(s.y);
        const auto pw = world.at(parent);
        // The same conversion as for the body parts: "pimple1" at (-88, 300) on the head at (0,
        // 330) becomes (-88, -30).
        b.bone(s.name, parent, s.x - pw.first, s.y - pw.second);
        const bool bubbles = s.name.rfind("bubbles on body", 0) == 0;
        // The soap lathers bubbles in: they start shown but fully transparent.
        b.slot(s.name, s.name, bubbles ? "bubbles on body" : "", bubbles ? "ffffff00" : "");
        // A spot without an entry in the requirements gets an empty list here, so it keeps its
        // bone and slot but has no picture.
        for (const std::string& key : keysOf[s.name]) {
            CanvasPtr pic = drawn[key] ? nullptr : complaintPicture(key);
            drawn[key] = true;
            b.region("default", s.name, key, key, pic, 0, 0, 0, bubbles ? "ffffff00" : "");
        }
    }
    b.region("default", "bpCuff", "bp cuff", "bp cuff", complaintPicture("bp cuff"), 0, 10);
    addAnimations(b);
    return b;
}

void addPetJobs(PackWriter& pack) {
    // The skeleton is built inside the job, so its drawing happens on a worker thread during run()
    // and not while jobs are being collected.
    pack.add("res/Pets/Pets", [&pack] { return buildPetSkeleton().write(pack.path("res/Pets"), "Pets"); });
}

} // namespace content
