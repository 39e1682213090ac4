/*
 * Poses small skeletons whose bones follow a path attachment and checks where each bone lands and
 * which way it points. Straight paths make the expected position a plain multiple of the path's
 * direction, so spacing modes and mixes can be worked out by hand. The uneven curve has no such
 * shortcut, so that test measures arc length itself by sampling. In each test the skeleton data is
 * built from JSON first, then a skeleton is made from it, and one world transform update runs
 * before any bone is read.
 */
#include "SpineFixtures.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// Two chained bones of length 100 on a straight one-curve path from (0,0) to (dx,dy) of length 300.
std::unique_ptr<SkeletonData> pathSkeleton(float dx, float dy, bool constantSpeed, const std::string& constraint) {
    // Gives the point at fraction t of the line, as JSON text; values below 0 or above 1 lie
    // beyond its ends.
    auto pt = [&](float t) { return std::to_string(dx * t) + "," + std::to_string(dy * t); };
    // The order is handle, start, two controls, end, handle. Controls at exactly one and two
    // thirds make the curve parameter grow evenly with distance, so the constant speed flag does
    // not change the expected positions.
    std::string vertices = pt(-0.1f) + "," + pt(0) + "," + pt(1 / 3.f) + "," + pt(2 / 3.f) + "," + pt(1) + "," +
                           pt(1.1f);
    // The lengths are fixed at 300, so (dx, dy) has to be 300 long for them to fit the vertices.
    std::string json = R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root"},{"name":"a","parent":"root","length":100},{"name":"b","parent":"a","x":100,"length":100}],
      "slots":[{"name":"track","bone":"root","attachment":"track"}],
      "path":[{"name":"follow","bones":["a","b"],"target":"track",)" +
                       constraint + R"(}],
      "skins":[{"name":"default","attachments":{"track":{"track":{"type":"path","vertexCount":6,
        "constantSpeed":)" +
                       std::string(constantSpeed ? "true" : "false") + R"(,"lengths":[300,300],"vertices":[)" +
                       vertices + "]}}}}]}";
    return readUntextured(json, "path.json");
}

TEST(PathConstraint, PlacesAndTurnsBonesAlongThePath) {
    struct Case {
        float dx, dy;
        bool constantSpeed;
        const char* constraint;
        float along[2]; // distance of each bone's origin along the path
    };
    // Traced on the 300 unit path: position 0.25 gives 75, and the next bone sits one bone length
    // further at 175. Fixed 30 with spacing 20 gives 30 and 30 + 100 + 20 = 150. In percent mode
    // 0.1 gives 30, and 0.5 adds 150 to reach 180.
    const Case cases[] = {
        {300, 0, true, R"("position":0.25)", {75, 175}},
        {0, 300, true, R"("position":0.25)", {75, 175}},
        {0, 300, false, R"("position":0.25)", {75, 175}},
        {-300, 0, true, R"("positionMode":"fixed","position":30,"spacing":20)", {30, 150}},
        {300, 0, true, R"("position":0.1,"spacingMode":"percent","spacing":0.5)", {30, 180}},
    };
    for (const Case& c : cases) {
        auto data = pathSkeleton(c.dx, c.dy, c.constantSpeed, c.constraint);
        Skeleton skeleton(*data);
        skeleton.updateWorldTransform(Physics::Update);
        // Dividing by the path length gives its unit direction, which serves both as the position
        // per unit travelled and as the expected x axis of an unscaled bone.
        float ux = c.dx / 300, uy = c.dy / 300;
        for (int i = 0; i < 2; ++i) {
            const Bone& bone = *skeleton.findBone(i == 0 ? "a" : "b");
            EXPECT_NEAR(bone.worldX, ux * c.along[i], 0.05f) << c.constraint << " bone " << i;
            EXPECT_NEAR(bone.worldY, uy * c.along[i], 0.05f) << c.constraint << " bone " << i;
            EXPECT_NEAR(bone.a, ux, 1e-3f) << c.constraint << " bone " << i; // x axis along the path
            EXPECT_NEAR(bone.c, uy, 1e-3f) << c.constraint << " bone " << i;
        }
    }
}

TEST(PathConstraint, MixesBlendTowardTheUnconstrainedPose) {
    // The path points straight up, so halfway along it is y = 150, taken in full by mixY. The bone
    // turns only half of the way from 0 to 90 degrees, which gives 45.
    auto data = pathSkeleton(0, 300, true, R"("position":0.5,"mixRotate":0.5,"mixX":0,"mixY":1)");
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform(Physics::Update);
    const Bone& a = *skeleton.findBone("a");
    EXPECT_NEAR(a.worldX, 0, 1e-3f);
    EXPECT_NEAR(a.worldY, 150, 0.05f);
    EXPECT_NEAR(a.getWorldRotationX(), 45, 1e-2f);
}

// On a strongly uneven curve, constant speed spaces the bones by arc length, not by curve parameter.
TEST(PathConstraint, ConstantSpeedSpacesByArcLength) {
    // Handle, start (0,0), controls (90,0) and (100,10), end (100,100), handle.
    std::string json = R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root"},{"name":"b0","parent":"root"},{"name":"b1","parent":"b0"},{"name":"b2","parent":"b1"},
               {"name":"b3","parent":"b2"}],
      "slots":[{"name":"track","bone":"root","attachment":"track"}],
      "path":[{"name":"follow","bones":["b0","b1","b2","b3"],"target":"track","positionMode":"fixed",
               "position":10,"spacingMode":"fixed","spacing":40}],
      "skins":[{"name":"default","attachments":{"track":{"track":{"type":"path","vertexCount":6,"lengths":[0,0],
        "vertices":[-10,0,0,0,90,0,100,10,100,100,100,110]}}}}]})";
    auto data = readUntextured(json, "curve.json");
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform(Physics::Update);
    // Arc length from the start to the curve point nearest each bone, by dense sampling.
    auto point = [](float t, float& x, float& y) {
        // The cubic Bezier written out. The start is the origin, so its term is gone, and the
        // first control has y = 0, so y has one term fewer than x.
        float u = 1 - t;
        x = 3 * u * t * t * 100 + 3 * u * u * t * 90 + t * t * t * 100;
        y = 3 * u * t * t * 10 + t * t * t * 100;
    };
    // Walks the curve from its start, adding up short chords, and remembers the length reached at
    // the sample nearest the bone. Starting px and py at 0 works because the curve starts at the
    // origin.
    auto arcTo = [&](float bx, float by) {
        float best = 1e9f, bestArc = 0, arc = 0, px = 0, py = 0;
        for (int i = 1; i <= 20000; ++i) {
            float x, y;
            point(static_cast<float>(i) / 20000, x, y);
            arc += std::hypot(x - px, y - py);
            px = x, py = y;
            float d = std::hypot(x - bx, y - by);
            if (d < best) best = d, bestArc = arc;
        }
        // Without this check a bone far off the curve could still pass, since some nearest sample
        // always exists.
        EXPECT_LT(best, 0.5f) << "bone is on the curve";
        return bestArc;
    };
    for (int i = 0; i < 4; ++i) {
        // The added 1 skips the root, which the constraint does not move; the four bones are then
        // expected at 10, 50, 90 and 130.
        const Bone& bone = *skeleton.bones()[static_cast<size_t>(i) + 1];
        EXPECT_NEAR(arcTo(bone.worldX, bone.worldY), 10 + 40 * static_cast<float>(i), 1.f) << "bone " << i;
    }
}

} // namespace
