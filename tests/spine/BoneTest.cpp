/*
 * Checks bone transform maths and inverse kinematics numerically on a small four-bone hierarchy.
 * Each test writes local pose values, runs the skeleton's world update to turn them into matrices,
 * and then reads the matrices or passes bones on to pose recovery, space conversion or IK. The
 * order matters: those later steps work on the result of the last update, so a pose change without
 * a new update would go unseen. Expected numbers are worked out by hand or come from undoing an
 * operation and comparing with the start.
 */
#include "spine/Bone.h"
#include "spine/IkConstraint.h"
#include "spine/MathUtil.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace spine;

namespace {

// root -> parent -> child -> tip, built in code so each test sets exactly the poses it needs.
struct Chain {
    SkeletonData data;
    // Declared after data, so it is destroyed first and the bone data outlives the skeleton built
    // from it.
    std::unique_ptr<Skeleton> skeleton;
    Bone *root, *parent, *child, *tip;

    Chain() {
        // The returned pointer stays valid while data.bones grows, because the vector holds
        // unique_ptrs and only those move on reallocation. The index equals the position in the
        // vector, so parents have to be added before their children.
        auto add = [&](const char* name, BoneData* parentData, float length) {
            data.bones.push_back(std::make_unique<BoneData>(static_cast<int>(data.bones.size()), name, parentData));
            data.bones.back()->length = length;
            return data.bones.back().get();
        };
        BoneData* r = add("root", nullptr, 0);
        BoneData* p = add("parent", r, 50);
        BoneData* c = add("child", p, 40);
        add("tip", c, 10);
        // Built only once all four bones are in data; the lookups below rely on the skeleton
        // keeping the same bone order.
        skeleton = std::make_unique<Skeleton>(data);
        root = skeleton->bones()[0].get();
        parent = skeleton->bones()[1].get();
        child = skeleton->bones()[2].get();
        tip = skeleton->bones()[3].get();
    }
};

// Expects w in the order a, b, c, d, worldX, worldY; the array reference makes the compiler reject
// any other length. Positions get ten times the matrix tolerance because their values are much
// larger.
void expectSameWorld(const Bone& a, const float (&w)[6], const char* what) {
    EXPECT_NEAR(a.a, w[0], 1e-4f) << what;
    EXPECT_NEAR(a.b, w[1], 1e-4f) << what;
    EXPECT_NEAR(a.c, w[2], 1e-4f) << what;
    EXPECT_NEAR(a.d, w[3], 1e-4f) << what;
    EXPECT_NEAR(a.worldX, w[4], 1e-3f) << what;
    EXPECT_NEAR(a.worldY, w[5], 1e-3f) << what;
}

TEST(Bone, InheritModesDropWhatTheySay) {
    Chain s;
    // A non-uniform skeleton scale stretches world x only, which is why the checks below divide
    // c.a by 2 before taking an angle or a length.
    s.skeleton->scaleX = 2;
    s.parent->rotation = 90;
    s.parent->scaleX = 3;
    s.parent->scaleY = 3;
    s.child->x = 10;
    s.child->rotation = 30;
    for (Inherit inherit : {Inherit::Normal, Inherit::OnlyTranslation, Inherit::NoRotationOrReflection,
                            Inherit::NoScale, Inherit::NoScaleOrReflection}) {
        s.child->inherit = inherit;
        s.skeleton->updateWorldTransform(Physics::None);
        const Bone& c = *s.child;
        // Translation always follows the parent fully: (10, 0) in the parent's space.
        EXPECT_NEAR(c.worldX, s.parent->a * 10 + s.parent->worldX, 1e-4f);
        EXPECT_NEAR(c.worldY, s.parent->c * 10 + s.parent->worldY, 1e-4f);
        switch (inherit) {
        case Inherit::Normal:
            // Parent turned 90 and scaled 3, then the skeleton doubles world x.
            EXPECT_NEAR(c.a, 2 * 3 * MathUtil::cosDeg(120), 1e-4f);
            EXPECT_NEAR(c.c, 3 * MathUtil::sinDeg(120), 1e-4f);
            break;
        case Inherit::OnlyTranslation:
            // Nothing of the parent's 90 degrees or its scale of 3 remains: the child's own 30
            // degrees is left, with the skeleton's factor 2 on x.
            EXPECT_NEAR(c.a, 2 * MathUtil::cosDeg(30), 1e-5f);
            EXPECT_NEAR(c.c, MathUtil::sinDeg(30), 1e-5f);
            break;
        case Inherit::NoRotationOrReflection:
            // Parent rotation ignored, its uniform scale kept.
            EXPECT_NEAR(MathUtil::atan2Deg(c.c, c.a / 2), 30, 1e-3f);
            EXPECT_NEAR(MathUtil::sqrt(c.a * c.a / 4 + c.c * c.c), 3, 1e-4f);
            break;
        // NoScale and NoScaleOrReflection share this branch because the parent has positive
        // scales, so there is no reflection to tell them apart. The angle is 90 + 30 = 120.
        default:
            // Parent rotation kept, its scale dropped.
            EXPECT_NEAR(MathUtil::atan2Deg(c.c, c.a / 2), 120, 1e-3f);
            EXPECT_NEAR(MathUtil::sqrt(c.a * c.a / 4 + c.c * c.c), 1, 1e-4f);
        }
    }
}

// Constraints edit world matrices and then recover the applied pose; recomputing the world transform from
// that applied pose must give back the same matrix, for every inherit mode and awkward parents.
TEST(Bone, AppliedTransformRoundTripsEveryInheritMode) {
    // The fixed seed makes a failing trial number reproducible with the same standard library.
    std::mt19937 rng(7);
    // Scale magnitudes stay at 0.3 or more, so the parent's matrix can be inverted, and 30 degrees
    // of shear keeps the axes well apart. Zero scale has a test of its own.
    std::uniform_real_distribution<float> angle(-170, 170), scale(0.3f, 2.5f), shear(-30, 30), pos(-50, 50);
    for (int trial = 0; trial < 200; ++trial) {
        Chain s;
        // The flips repeat every 3 and 4 trials and the inherit mode every 5, so each combination
        // of skeleton signs and mode comes round within 60 trials.
        s.skeleton->scaleX = trial % 3 == 0 ? -1.5f : 1.25f;
        s.skeleton->scaleY = trial % 4 == 0 ? -0.75f : 1;
        s.skeleton->x = pos(rng);
        s.parent->rotation = angle(rng);
        s.parent->scaleX = scale(rng) * (trial % 5 == 0 ? -1 : 1);
        s.parent->scaleY = scale(rng);
        s.parent->shearY = shear(rng);
        s.child->x = pos(rng), s.child->y = pos(rng);
        s.child->rotation = angle(rng);
        s.child->scaleX = scale(rng);
        s.child->scaleY = scale(rng);
        s.child->shearY = shear(rng);
        // Relies on the five modes being numbered 0 to 4.
        s.child->inherit = static_cast<Inherit>(trial % 5);
        s.skeleton->updateWorldTransform(Physics::None);
        for (Bone* bone : {s.root, s.child}) {
            // Taken before the recovery, since update() overwrites these fields from the applied
            // pose. The child's parent is not touched in between, so both results rest on the same
            // parent matrix.
            float before[6] = {bone->a, bone->b, bone->c, bone->d, bone->worldX, bone->worldY};
            bone->updateAppliedTransform();
            bone->update(Physics::None);
            std::string what = "trial " + std::to_string(trial) + " inherit " + std::to_string(trial % 5) +
                               (bone == s.root ? " root" : " child");
            expectSameWorld(*bone, before, what.c_str());
            // One matrix can be described by many shear pairs; the recovered pose is expected to
            // put all skew in the y shear.
            EXPECT_FLOAT_EQ(bone->ashearX, 0);
        }
    }
}

// Animations hide parts by scaling them to 0; recovering a child's applied pose then must not produce NaN.
TEST(Bone, CollapsedParentLeavesTheAppliedPoseFinite) {
    for (Inherit inherit : {Inherit::Normal, Inherit::NoRotationOrReflection, Inherit::NoScale}) {
        Chain s;
        // Zero on both axes gives the parent's matrix a determinant of 0, so it has no inverse to
        // bring the child back into local space.
        s.parent->scaleX = 0;
        s.parent->scaleY = 0;
        s.child->x = 5;
        s.child->rotation = 30;
        s.child->inherit = inherit;
        s.skeleton->updateWorldTransform(Physics::None);
        s.child->updateAppliedTransform();
        // Recomputing from the recovered pose lets a bad applied value show up in the world fields
        // too. Only finiteness is checked, as the lost pose has no single right answer.
        s.child->update(Physics::None);
        for (float v : {s.child->ax, s.child->ay, s.child->arotation, s.child->ascaleX, s.child->ascaleY, s.child->a,
                        s.child->b, s.child->c, s.child->d, s.child->worldX})
            EXPECT_TRUE(std::isfinite(v)) << static_cast<int>(inherit);
    }
}

// Uneven scale together with shear gives axes that are not perpendicular, so an inverse that
// merely transposed the matrix would fail.
TEST(Bone, ConversionsAreInverse) {
    Chain s;
    s.parent->rotation = 37;
    s.parent->scaleX = 2;
    s.parent->shearY = 10;
    s.skeleton->updateWorldTransform(Physics::None);
    float wx, wy, lx, ly;
    s.parent->localToWorld(3, -4, wx, wy);
    s.parent->worldToLocal(wx, wy, lx, ly);
    EXPECT_NEAR(lx, 3, 1e-4f);
    EXPECT_NEAR(ly, -4, 1e-4f);
    float r = s.parent->localToWorldRotation(15);
    EXPECT_NEAR(s.parent->worldToLocalRotation(r), 15, 1e-3f);
    // Comes last because it changes the matrix used by the conversions above. The x axis starts at
    // 37 degrees, unaffected by the y shear, so 20 more gives 57.
    s.parent->rotateWorld(20);
    EXPECT_NEAR(s.parent->getWorldRotationX(), 57, 1e-3f);
}

TEST(IkConstraint, OneBonePointsAtTheTarget) {
    Chain s;
    s.parent->rotation = 10;
    s.skeleton->updateWorldTransform(Physics::None);
    IkConstraint::apply(*s.parent, 0, 100, false, false, false, 1);
    EXPECT_NEAR(s.parent->getWorldRotationX(), 90, 1e-3f);
    // Half mix goes half way; stretch reaches a far target, compress a near one.
    s.skeleton->updateWorldTransform(Physics::None);
    // The update before this restores the 10 degree start; from there half of the way to 90 is 10
    // + 80 / 2 = 50. Without it the bone would already point at the target.
    IkConstraint::apply(*s.parent, 0, 100, false, false, false, 0.5f);
    EXPECT_NEAR(s.parent->getWorldRotationX(), 50, 1e-3f);
    s.skeleton->updateWorldTransform(Physics::None);
    IkConstraint::apply(*s.parent, 100, 0, false, true, false, 1);
    EXPECT_NEAR(s.parent->getWorldScaleX(), 2, 1e-4f); // length 50 -> 100
    s.skeleton->updateWorldTransform(Physics::None);
    // The target at 25 is half the bone's length of 50, giving scale 0.5. The uniform flag makes y
    // shrink along with x.
    IkConstraint::apply(*s.parent, 25, 0, true, false, true, 1);
    EXPECT_NEAR(s.parent->getWorldScaleX(), 0.5f, 1e-4f);
    EXPECT_NEAR(s.parent->getWorldScaleY(), 0.5f, 1e-4f);
}

TEST(IkConstraint, TwoBonesReachTheTargetBendingEitherWay) {
    struct Case {
        float tx, ty;
        int bend;
        bool stretch;
        float softness;
        float reach; // expected distance from the child's tip to the target
    };
    const Case cases[] = {
        {60, 30, 1, false, 0, 0},    {60, 30, -1, false, 0, 0},
        {0, -70, 1, false, 0, 0},    {200, 0, 1, false, 0, 110}, // out of reach: straight toward it, 90 + 110 = 200
        {200, 0, 1, true, 0, 0},                                 // stretch covers the gap
        {88, 0, 1, false, 10, 0.8f},
    };
    for (const Case& c : cases) {
        Chain s;
        // Puts the child's origin at the end of the 50 long parent, so with the child's 40 the
        // chain reaches 90.
        s.child->x = 50;
        s.parent->rotation = 5;
        s.skeleton->updateWorldTransform(Physics::None);
        IkConstraint::apply(*s.parent, *s.child, c.tx, c.ty, c.bend, c.stretch, false, c.softness, 1);
        float ex, ey;
        // The child's tip lies at its length along its own x axis.
        s.child->localToWorld(s.child->data().length, 0, ex, ey);
        float gap = MathUtil::sqrt((ex - c.tx) * (ex - c.tx) + (ey - c.ty) * (ey - c.ty));
        // The soft case has its target at 88, just inside the full reach of 90, where softness may
        // hold the tip back; 0.8 with a tolerance of 1 accepts gaps up to 1.8.
        EXPECT_NEAR(gap, c.reach, c.softness > 0 ? 1.f : 1e-2f) << c.tx << "," << c.ty << " bend " << c.bend;
        // A chain at or near full length has its elbow almost on the line, where the sign of the
        // cross product would be rounding noise.
        if (c.reach == 0 && c.softness == 0 && !c.stretch) {
            // The elbow bends to the requested side of the shoulder-target line.
            float cross = c.tx * (s.child->worldY) - c.ty * (s.child->worldX);
            // A negative cross product puts the elbow clockwise of the line to the target. For
            // (60, 30) with bend 1 that means below the line y = x / 2.
            EXPECT_EQ(cross<0, c.bend> 0) << c.tx << "," << c.ty;
        }
    }
}

TEST(IkConstraint, DegenerateChainsStayFinite) {
    struct Case {
        float childLength, softness, tx, ty;
    };
    // Zero-length child; a soft chain whose target sits on the parent's origin.
    const Case cases[] = {{0, 0, 30, 40}, {0, 0, 50, 0}, {40, 200, 0, 0}};
    for (const Case& c : cases) {
        Chain s;
        // Length belongs to the bone data rather than to the pose, so it is changed there.
        s.data.bones[2]->length = c.childLength;
        s.child->x = 50;
        s.skeleton->updateWorldTransform(Physics::None);
        IkConstraint::apply(*s.parent, *s.child, c.tx, c.ty, 1, false, false, c.softness, 1);
        for (const Bone* b : {s.parent, s.child})
            for (float v : {b->a, b->b, b->c, b->d, b->worldX, b->worldY})
                EXPECT_TRUE(std::isfinite(v)) << c.childLength << " " << c.softness;
        // With no second segment the parent decides the angle: target (30, 40) gives about 53.13
        // degrees, and (50, 0) gives 0.
        if (c.childLength == 0 && c.softness == 0) { // the parent alone points at the target
            EXPECT_NEAR(s.parent->getWorldRotationX(), MathUtil::atan2Deg(c.ty, c.tx), 1e-3f);
        }
    }
}

TEST(IkConstraint, TwoBonesNeedNormalInheritance) {
    Chain s;
    s.child->x = 50;
    s.child->inherit = Inherit::NoScale;
    s.skeleton->updateWorldTransform(Physics::None);
    float before = s.parent->getWorldRotationX();
    // The target at (0, 60) is within reach and would turn the parent away from 0 degrees, so an
    // unchanged angle shows that the call did nothing.
    IkConstraint::apply(*s.parent, *s.child, 0, 60, 1, false, false, 0, 1);
    EXPECT_FLOAT_EQ(s.parent->getWorldRotationX(), before);
}

} // namespace
