#include "SpineFixtures.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"

#include <gtest/gtest.h>

using namespace spine;
using namespace spine::test;

namespace {

// Two chained bones of length 100 on a straight one-curve path from (0,0) to (dx,dy) of length 300.
std::unique_ptr<SkeletonData> pathSkeleton(float dx, float dy, bool constantSpeed, const std::string& constraint) {
    auto pt = [&](float t) { return std::to_string(dx * t) + "," + std::to_string(dy * t); };
    std::string vertices = pt(-0.1f) + "," + pt(0) + "," + pt(1 / 3.f) + "," + pt(2 / 3.f) + "," + pt(1) + "," +
                           pt(1.1f);
    std::string json = R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root"},{"name":"a","parent":"root","length":100},{"name":"b","parent":"a","x":100,"length":100}],
      "slots":[{"name":"track","bone":"root","attachment":"track"}],
      "path":[{"name":"follow","bones":["a","b"],"target":"track",)" + constraint + R"(}],
      "skins":[{"name":"default","attachments":{"track":{"track":{"type":"path","vertexCount":6,
        "constantSpeed":)" + std::string(constantSpeed ? "true" : "false") + R"(,"lengths":[300,300],"vertices":[)" +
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
    auto data = pathSkeleton(0, 300, true, R"("position":0.5,"mixRotate":0.5,"mixX":0,"mixY":1)");
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform(Physics::Update);
    const Bone& a = *skeleton.findBone("a");
    EXPECT_NEAR(a.worldX, 0, 1e-3f);
    EXPECT_NEAR(a.worldY, 150, 0.05f);
    EXPECT_NEAR(a.getWorldRotationX(), 45, 1e-2f);
}

} // namespace
