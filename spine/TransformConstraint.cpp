/*
 * Blends the constrained bones toward a target bone's transform, or adds the target's transform to
 * theirs, weighted by six mixes. The mixes start as copies of the setup data and may then be
 * changed freely, while offsets and flags are read from the data on every update. update() picks
 * one of four methods from the local and relative flags. The world pair edits each bone's matrix
 * and world position in place; the local pair blends the applied values and has the bone rebuild
 * its world transform. Both read the target as it stands, so it must be posed first.
 */
#include "spine/TransformConstraint.h"

#include "spine/Bone.h"
#include "spine/MathUtil.h"
#include "spine/Skeleton.h"

namespace spine {

namespace {
// Corrects by one turn at most, which is enough for the difference of two atan2 results. Angles
// 3.0 and -3.0 differ by 6.0, which becomes about -0.28, so a bone turns the short way round.
float wrapRad(float r) {
    if (r > MathUtil::Pi) return r - 2 * MathUtil::Pi;
    if (r < -MathUtil::Pi) return r + 2 * MathUtil::Pi;
    return r;
}

// Scales the bone's world x axis (column a, c) or y axis (b, d) by s.
void scaleAxis(Bone& bone, bool yAxis, float s) {
    if (yAxis) {
        bone.b *= s;
        bone.d *= s;
    } else {
        bone.a *= s;
        bone.c *= s;
    }
}

// Turns both axes by r radians in world space, keeping their lengths and the angle between them.
// The old values are copied first because each one feeds two of the results.
void rotateBasis(Bone& bone, float r) {
    float cosR = MathUtil::cos(r), sinR = MathUtil::sin(r);
    float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    bone.a = cosR * a - sinR * c;
    bone.b = cosR * b - sinR * d;
    bone.c = sinR * a + cosR * c;
    bone.d = sinR * b + cosR * d;
}
} // namespace

// Keeps a reference to the data and plain pointers to the skeleton's bones, so both must outlive
// the constraint. The data's target must already be set, since its index is read here.
TransformConstraint::TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton)
    : target(skeleton.bones()[data.target->index].get()), data_(data) {
    for (const BoneData* boneData : data.bones) bones.push_back(skeleton.bones()[boneData->index].get());
    setToSetupPose();
}

void TransformConstraint::setToSetupPose() {
    mixRotate = data_.mixRotate;
    mixX = data_.mixX;
    mixY = data_.mixY;
    mixScaleX = data_.mixScaleX;
    mixScaleY = data_.mixScaleY;
    mixShearY = data_.mixShearY;
}

void TransformConstraint::update(Physics) {
    if (mixRotate == 0 && mixX == 0 && mixY == 0 && mixScaleX == 0 && mixScaleY == 0 && mixShearY == 0) return;
    if (data_.local) {
        if (data_.relative) applyRelativeLocal();
        else applyAbsoluteLocal();
    } else {
        if (data_.relative) applyRelativeWorld();
        else applyAbsoluteWorld();
    }
}

void TransformConstraint::applyAbsoluteWorld() {
    const Bone& t = *target;
    float ta = t.a, tb = t.b, tc = t.c, td = t.d;
    // A reflected target turns the other way.
    float degRadReflect = ta * td - tb * tc > 0 ? MathUtil::DegRad : -MathUtil::DegRad;
    // Offsets are stored in degrees: 90 becomes about 1.57 here, or -1.57 when the target's
    // determinant is not positive.
    float offsetRotation = data_.offsetRotation * degRadReflect, offsetShearY = data_.offsetShearY * degRadReflect;
    bool translate = mixX != 0 || mixY != 0;
    for (Bone* bone : bones) {
        if (mixRotate != 0) {
            // With the target's x axis at 90 degrees, the bone's at 30, no offset and a mix of
            // 0.5, the bone turns by 30 to 60 degrees.
            float r = MathUtil::atan2(tc, ta) - MathUtil::atan2(bone->c, bone->a) + offsetRotation;
            rotateBasis(*bone, wrapRad(r) * mixRotate);
        }
        if (translate) {
            float tx, ty;
            t.localToWorld(data_.offsetX, data_.offsetY, tx, ty);
            bone->worldX += (tx - bone->worldX) * mixX;
            bone->worldY += (ty - bone->worldY) * mixY;
        }
        if (mixScaleX != 0) {
            float s = MathUtil::sqrt(bone->a * bone->a + bone->c * bone->c);
            // Turns the blended length into a factor for the axis: length 2 toward 3 at mix 0.5
            // gives 2.5 / 2 = 1.25. A zero-length axis has no direction to stretch, so it skips
            // the division and stays zero.
            if (s != 0) s = (s + (MathUtil::sqrt(ta * ta + tc * tc) - s + data_.offsetScaleX) * mixScaleX) / s;
            scaleAxis(*bone, false, s);
        }
        if (mixScaleY != 0) {
            float s = MathUtil::sqrt(bone->b * bone->b + bone->d * bone->d);
            if (s != 0) s = (s + (MathUtil::sqrt(tb * tb + td * td) - s + data_.offsetScaleY) * mixScaleY) / s;
            scaleAxis(*bone, true, s);
        }
        if (mixShearY > 0) {
            float b = bone->b, d = bone->d;
            float by = MathUtil::atan2(d, b);
            // Compares the angle between the x and y axes of target and bone. It reads the bone's
            // axes after the rotation above, and the y axis is rebuilt with its current length, so
            // the scale step's result survives.
            float r = MathUtil::atan2(td, tb) - MathUtil::atan2(tc, ta) - (by - MathUtil::atan2(bone->c, bone->a));
            r = by + (wrapRad(r) + offsetShearY) * mixShearY;
            float s = MathUtil::sqrt(b * b + d * d);
            bone->b = MathUtil::cos(r) * s;
            bone->d = MathUtil::sin(r) * s;
        }
        // Must follow the last edit, because the steps above change the world values directly.
        bone->updateAppliedTransform();
    }
}

void TransformConstraint::applyRelativeWorld() {
    const Bone& t = *target;
    float ta = t.a, tb = t.b, tc = t.c, td = t.d;
    float degRadReflect = ta * td - tb * tc > 0 ? MathUtil::DegRad : -MathUtil::DegRad;
    float offsetRotation = data_.offsetRotation * degRadReflect, offsetShearY = data_.offsetShearY * degRadReflect;
    bool translate = mixX != 0 || mixY != 0;
    for (Bone* bone : bones) {
        // The target's own angle is added rather than approached: a target at 40 degrees with mix
        // 0.5 and no offset turns the bone by 20.
        if (mixRotate != 0) rotateBasis(*bone, wrapRad(MathUtil::atan2(tc, ta) + offsetRotation) * mixRotate);
        if (translate) {
            float tx, ty;
            t.localToWorld(data_.offsetX, data_.offsetY, tx, ty);
            bone->worldX += tx * mixX;
            bone->worldY += ty * mixY;
        }
        if (mixScaleX != 0) {
            // A factor of 1 means no change, so only the target's excess over 1 is mixed: length
            // 1.5 at mix 0.5 gives 1.25.
            scaleAxis(*bone, false, (MathUtil::sqrt(ta * ta + tc * tc) - 1 + data_.offsetScaleX) * mixScaleX + 1);
        }
        if (mixScaleY != 0) {
            scaleAxis(*bone, true, (MathUtil::sqrt(tb * tb + td * td) - 1 + data_.offsetScaleY) * mixScaleY + 1);
        }
        if (mixShearY > 0) {
            float r = wrapRad(MathUtil::atan2(td, tb) - MathUtil::atan2(tc, ta));
            float b = bone->b, d = bone->d;
            // Unsheared axes stand a quarter turn apart, so that part is taken off and only the
            // target's shear is added.
            r = MathUtil::atan2(d, b) + (r - MathUtil::Pi / 2 + offsetShearY) * mixShearY;
            float s = MathUtil::sqrt(b * b + d * d);
            bone->b = MathUtil::cos(r) * s;
            bone->d = MathUtil::sin(r) * s;
        }
        bone->updateAppliedTransform();
    }
}

void TransformConstraint::applyAbsoluteLocal() {
    const Bone& t = *target;
    for (Bone* bone : bones) {
        float rotation = bone->arotation;
        // Local rotations are blended in degrees as plain numbers, without wrapping: 350 toward 10
        // at mix 0.5 gives 180.
        if (mixRotate != 0) rotation += (t.arotation - rotation + data_.offsetRotation) * mixRotate;
        float x = bone->ax, y = bone->ay;
        x += (t.ax - x + data_.offsetX) * mixX;
        y += (t.ay - y + data_.offsetY) * mixY;
        float scaleX = bone->ascaleX, scaleY = bone->ascaleY;
        if (mixScaleX != 0) scaleX += (t.ascaleX - scaleX + data_.offsetScaleX) * mixScaleX;
        if (mixScaleY != 0) scaleY += (t.ascaleY - scaleY + data_.offsetScaleY) * mixScaleY;
        float shearY = bone->ashearY;
        if (mixShearY != 0) shearY += (t.ashearY - shearY + data_.offsetShearY) * mixShearY;
        // No mix exists for x shear, so the bone's own value passes through.
        bone->updateWorldTransformWith(x, y, rotation, scaleX, scaleY, bone->ashearX, shearY);
    }
}

void TransformConstraint::applyRelativeLocal() {
    const Bone& t = *target;
    for (Bone* bone : bones) {
        float rotation = bone->arotation + (t.arotation + data_.offsetRotation) * mixRotate;
        float x = bone->ax + (t.ax + data_.offsetX) * mixX;
        float y = bone->ay + (t.ay + data_.offsetY) * mixY;
        // Scale multiplies while the other values add: a target scale of 1.2 at mix 0.5 gives 1.1,
        // taking a bone from 2 to 2.2. A zero mix gives 1, so no test is needed.
        float scaleX = bone->ascaleX * (((t.ascaleX - 1 + data_.offsetScaleX) * mixScaleX) + 1);
        float scaleY = bone->ascaleY * (((t.ascaleY - 1 + data_.offsetScaleY) * mixScaleY) + 1);
        float shearY = bone->ashearY + (t.ashearY + data_.offsetShearY) * mixShearY;
        bone->updateWorldTransformWith(x, y, rotation, scaleX, scaleY, bone->ashearX, shearY);
    }
}

} // namespace spine
