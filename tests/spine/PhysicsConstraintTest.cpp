#include "SpineFixtures.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// root -> arm (length 50) -> hand; physics on the arm's position and rotation.
std::unique_ptr<SkeletonData> physicsSkeleton(const std::string& physics) {
    std::string json = R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root"},{"name":"arm","parent":"root","length":50},{"name":"hand","parent":"arm","x":50}],
      "physics":[{"name":"p","bone":"arm",)" +
                       physics + "}]}";
    return readUntextured(json, "physics.json");
}

constexpr float kDt = 1.f / 60;

void step(Skeleton& skeleton, Physics physics = Physics::Update) {
    skeleton.update(kDt);
    skeleton.updateWorldTransform(physics);
}

TEST(PhysicsConstraint, PositionLagsBehindAMoveThenSettles) {
    auto data = physicsSkeleton(R"("x":1,"y":1,"strength":100,"damping":0.85)");
    Skeleton skeleton(*data);
    Bone& arm = *skeleton.findBone("arm");
    step(skeleton); // first update only records the rest position
    EXPECT_FLOAT_EQ(arm.worldX, 0);
    skeleton.findBone("root")->x = 20;
    step(skeleton);
    EXPECT_LT(arm.worldX, 20); // dragged behind the move
    EXPECT_GT(arm.worldX, -1);
    // The child follows the constrained arm, not the arm's unconstrained pose.
    EXPECT_NEAR(skeleton.findBone("hand")->worldX, arm.worldX + 50 * arm.a, 1e-3f);
    for (int i = 0; i < 600; ++i) step(skeleton);
    EXPECT_NEAR(arm.worldX, 20, 1e-2f);
    EXPECT_NEAR(arm.worldY, 0, 1e-2f);
}

TEST(PhysicsConstraint, GravityBendsARotatingBoneAndModesBehave) {
    auto data = physicsSkeleton(R"("rotate":1,"gravity":50,"strength":20,"damping":0.9)");
    Skeleton skeleton(*data);
    Bone& arm = *skeleton.findBone("arm");
    step(skeleton);
    for (int i = 0; i < 120; ++i) step(skeleton);
    float bent = arm.getWorldRotationX();
    EXPECT_LT(bent, -0.5f); // pulled down from pointing right

    skeleton.updateWorldTransform(Physics::None);
    EXPECT_NEAR(arm.getWorldRotationX(), 0, 1e-4f);
    skeleton.updateWorldTransform(Physics::Pose); // offsets applied, nothing simulated
    EXPECT_NEAR(arm.getWorldRotationX(), bent, 1e-3f);
    skeleton.updateWorldTransform(Physics::Reset);
    EXPECT_NEAR(arm.getWorldRotationX(), 0, 1e-4f);
}

// Gravity pulls toward the bottom of the screen, also when the world runs y-down.
TEST(PhysicsConstraint, GravityFollowsTheYDownFlag) {
    auto data = physicsSkeleton(R"("x":1,"y":1,"rotate":1,"gravity":20,"strength":50,"damping":0.8)");
    for (bool yDown : {false, true}) {
        Skeleton::yDown = yDown;
        Skeleton skeleton(*data);
        Bone& arm = *skeleton.findBone("arm");
        // While the bone falls its tip trails behind; look once the damped swing has died down.
        for (int i = 0; i < 600; ++i) step(skeleton);
        float down = yDown ? 1.f : -1.f;
        EXPECT_GT(arm.worldY * down, 0.1f) << "yDown " << yDown;
        EXPECT_GT(skeleton.findBone("hand")->worldY * down, arm.worldY * down) << "yDown " << yDown;
    }
    Skeleton::yDown = false;
}

TEST(PhysicsConstraint, TranslateFeedsOrCancelsAMove) {
    auto data = physicsSkeleton(R"("x":1,"strength":100)");
    Skeleton skeleton(*data);
    Bone& arm = *skeleton.findBone("arm");
    step(skeleton);
    // Teleport: move the skeleton and take the move back out of the simulation.
    skeleton.x = 500;
    skeleton.physicsTranslate(-500, 0);
    step(skeleton);
    EXPECT_NEAR(arm.worldX, 500, 1e-3f);
    // A carried skeleton: the bone lags behind the reported movement.
    skeleton.physicsTranslate(30, 0);
    step(skeleton);
    EXPECT_LT(arm.worldX, 499);
}

} // namespace
