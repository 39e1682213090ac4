// [content] Every complaint shows on the pet where its spot is, in every skin: drawn from the written files.
#include "PackFixture.h"

#include "content/Catalogue.h"
#include "content/ContentRequirements.h"
#include "content/PetSkeleton.h"
#include "content/SkeletonPreview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace content {
namespace {

// Reads how opaque one pixel is: the test uses it to prove that a spot lies on the pet before it
// compares pictures. Cairo may hold drawing back, so the surface must be flushed before its memory
// is read. Rows are found by the stride, which may exceed four bytes times the width; byte 3 of a
// pixel is alpha in 32-bit ARGB on a little-endian machine. The point must lie inside the canvas.
unsigned char alphaAt(const Canvas& c, int x, int y) {
    cairo_surface_flush(c.surface());
    const unsigned char* px = cairo_image_surface_get_data(c.surface()) +
                              y * cairo_image_surface_get_stride(c.surface());
    return px[x * 4 + 3];
}

// Compares a square of 2r+1 pixels a side, channel by channel, and stops at the first clear
// difference. A step of 24 out of 255 still counts as equal, 25 does not. The stride of the first
// canvas serves both, so they must share size and format, and the square must fit inside them.
bool differsNear(const Canvas& a, const Canvas& b, int x, int y, int r) {
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const int stride = cairo_image_surface_get_stride(a.surface());
    const unsigned char* pa = cairo_image_surface_get_data(a.surface());
    const unsigned char* pb = cairo_image_surface_get_data(b.surface());
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx)
            for (int ch = 0; ch < 4; ++ch)
                if (std::abs(pa[yy * stride + xx * 4 + ch] - pb[yy * stride + xx * 4 + ch]) > 24) return true;
    return false;
}

TEST(PetPreview, EveryComplaintShowsOnThePetInEverySkin) {
    SkeletonPreview pet;
    std::string error;
    ASSERT_TRUE(pet.load(test::freshPack() + "/res/Pets/Pets", &error)) << error;
    // Spots without attachments get no entry here, which is how the loop below knows to pass over
    // them.
    std::map<std::string, std::string> firstKey;
    for (const NumberedSpot& spot : contentRequirements().petSpots)
        if (!spot.attachments.empty())
            for (int i = 1; i <= spot.count; ++i)
                firstKey[numbered(spot.base, i)] = spotAttachment(spot.attachments[0], i);

    for (const PetKind& kind : petKinds()) {
        SCOPED_TRACE(kind.name);
        PreviewRequest clean;
        clean.skin = kind.name;
        const CanvasPtr bare = pet.render(clean);
        for (const PetSpot& s : petSpotPlaces()) {
            if (!firstKey.count(s.name) || s.name.rfind("bubbles on body", 0) == 0) continue; // bubbles start unseen
            // Spot coordinates count from the pet's origin with y upwards, while canvas rows count
            // downwards, hence the minus below. With a height of 500, originY 0.8 and scale 0.5, a
            // spot at y 100 would land on row 400 - 50 = 350.
            const int x = int(clean.width * clean.originX + s.x * clean.scale);
            const int y = int(clean.height * clean.originY - s.y * clean.scale);
            // Without this check a picture floating beside the body would still pass the
            // comparison below.
            EXPECT_GT(alphaAt(*bare, x, y), 200) << s.name << " is not on the pet";
            // Copying the clean request keeps skin, size and scale equal, so a difference comes
            // from the one added picture.
            PreviewRequest one = clean;
            one.shown[s.name] = firstKey[s.name];
            const CanvasPtr with = pet.render(one);
            EXPECT_TRUE(differsNear(*bare, *with, x, y, 6)) << s.name << " (" << firstKey[s.name] << ") does not show";
        }
    }
}

} // namespace
} // namespace content
