/*
 * Turns one or two bones so that their tip reaches for the target bone's world position. update
 * picks the solver by bone count, and both work from the applied local pose and current world
 * transforms, so those must be up to date beforehand. Each solver finds a rotation change, scales
 * it by the mix and writes it through updateWorldTransformWith.
 */
#include "spine/IkConstraint.h"

#include "spine/Bone.h"
#include "spine/MathUtil.h"
#include "spine/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace spine {

namespace {
// Wraps once, which covers inputs within -540..540: 270 becomes -90.
float wrapDeg(float deg) {
    if (deg > 180) return deg - 360;
    if (deg < -180) return deg + 360;
    return deg;
}

// The parent's world basis, or the skeleton's when the bone is the root.
struct Basis {
    float a, b, c, d, x, y;
};
Basis parentBasis(const Bone& bone) {
    if (const Bone* p = bone.parent()) return {p->a, p->b, p->c, p->d, p->worldX, p->worldY};
    const Skeleton& s = bone.skeleton();
    return {s.scaleX, 0, 0, s.getScaleY(), s.x, s.y};
}
} // namespace

IkConstraint::IkConstraint(const IkConstraintData& data, Skeleton& skeleton)
    : target(skeleton.bones()[data.target->index].get()), data_(data) {
    // Definitions are shared data, so indices are resolved to this skeleton's own bones. Order
    // matters: the first is the parent in the two-bone solver.
    for (const BoneData* boneData : data.bones) bones.push_back(skeleton.bones()[boneData->index].get());
    setToSetupPose();
}

void IkConstraint::setToSetupPose() {
    mix = data_.mix;
    softness = data_.softness;
    bendDirection = data_.bendDirection;
    compress = data_.compress;
    stretch = data_.stretch;
}

void IkConstraint::update(Physics) {
    if (mix == 0 || bones.empty()) return;
    // Compress affects just the one-bone solver; bend direction and softness just the two-bone
    // one. With more than two bones, the first two are used.
    if (bones.size() == 1) apply(*bones[0], target->worldX, target->worldY, compress, stretch, data_.uniform, mix);
    else
        apply(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch, data_.uniform, softness,
              mix);
}

void IkConstraint::apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                         float alpha) {
    const Skeleton& skeleton = bone.skeleton();
    Basis p = parentBasis(bone);
    // Starts with the current angle subtracted, so adding the target's angle leaves the turn still
    // needed. From 30 to a target at 90 that is 60, and alpha 0.5 ends at 60 degrees.
    float rotationIK = -bone.ashearX - bone.arotation;
    float tx, ty;
    switch (bone.inherit) {
    case Inherit::OnlyTranslation:
        // The parent's rotation and scale do not apply here, so the offset stays in world axes
        // apart from the skeleton's flips.
        tx = (targetX - bone.worldX) * MathUtil::signum(skeleton.scaleX);
        ty = (targetY - bone.worldY) * MathUtil::signum(skeleton.getScaleY());
        break;
    case Inherit::NoRotationOrReflection: {
        // Replaces the parent's Y axis by one perpendicular to its X axis, dropping any
        // reflection. At skeleton scale 1, X axis (0, 2) and Y axis (3, 0) give s = 1.5 and a new
        // Y axis of (-3, 0).
        float s = std::fabs(p.a * p.d - p.b * p.c) / std::max(0.0001f, p.a * p.a + p.c * p.c);
        float sa = p.a / skeleton.scaleX, sc = p.c / skeleton.getScaleY();
        p.b = -sc * s * skeleton.scaleX;
        p.d = sa * s * skeleton.getScaleY();
        rotationIK += MathUtil::atan2Deg(sc, sa);
        [[fallthrough]];
    }
    default: {
        float x = targetX - p.x, y = targetY - p.y;
        float det = p.a * p.d - p.b * p.c;
        // A collapsed parent basis has no inverse, so the offset is set to zero instead of
        // dividing.
        if (std::fabs(det) <= 0.0001f) {
            tx = 0, ty = 0;
        } else {
            tx = (x * p.d - y * p.b) / det - bone.ax;
            ty = (y * p.a - x * p.c) / det - bone.ay;
        }
    }
    }
    rotationIK += MathUtil::atan2Deg(ty, tx);
    // A negative X scale makes the bone point backwards, half a turn away from its rotation.
    if (bone.ascaleX < 0) rotationIK += 180;
    // Wrapping comes before the mix; otherwise a partial alpha could turn the long way round.
    rotationIK = wrapDeg(rotationIK);
    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        // These bones do not inherit the parent's scale, so their length is compared with a world
        // distance.
        if (bone.inherit == Inherit::NoScale || bone.inherit == Inherit::NoScaleOrReflection) {
            tx = targetX - bone.worldX;
            ty = targetY - bone.worldY;
        }
        float b = bone.data().length * sx;
        if (b > 0.0001f) {
            float dd = tx * tx + ty * ty;
            if ((compress && dd < b * b) || (stretch && dd > b * b)) {
                // Length 100, distance 150 and alpha 0.5 give a factor of 1.25.
                float s = (MathUtil::sqrt(dd) / b - 1) * alpha + 1;
                sx *= s;
                if (uniform) sy *= s;
            }
        }
    }
    bone.updateWorldTransformWith(bone.ax, bone.ay, bone.arotation + rotationIK * alpha, sx, sy, bone.ashearX,
                                  bone.ashearY);
}

void IkConstraint::apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDir, bool stretch,
                         bool uniform, float softness, float alpha) {
    // The solution assumes that both bones fully inherit their parent's transform.
    if (parent.inherit != Inherit::Normal || child.inherit != Inherit::Normal) return;
    float px = parent.ax, py = parent.ay, psx = parent.ascaleX, psy = parent.ascaleY, sx = psx, sy = psy;
    float csx = child.ascaleX;
    // s2 is -1 when exactly one parent axis is negative, which mirrors the child's angles. os1 and
    // os2 hold the half turns that stand in for negative X scales.
    int os1, os2, s2;
    // Negative scales are handled as 180 degree turns.
    if (psx < 0) {
        psx = -psx;
        os1 = 180;
        s2 = -1;
    } else {
        os1 = 0;
        s2 = 1;
    }
    if (psy < 0) {
        psy = -psy;
        s2 = -s2;
    }
    if (csx < 0) {
        csx = -csx;
        os2 = 180;
    } else {
        os2 = 0;
    }
    float cx = child.ax, cy, cwx, cwy, a = parent.a, b = parent.b, c = parent.c, d = parent.d;
    bool u = std::fabs(psx - psy) <= 0.0001f;
    if (!u || stretch) {
        // Puts the child on the parent's X axis, as the ellipse solution and stretching along X
        // require. This cy is also written back to the child below.
        cy = 0;
        cwx = a * cx + parent.worldX;
        cwy = c * cx + parent.worldY;
    } else {
        cy = child.ay;
        cwx = a * cx + b * cy + parent.worldX;
        cwy = c * cx + d * cy + parent.worldY;
    }
    Basis pp = parentBasis(parent);
    // From here a to d hold the basis above the parent. The child's joint and the target are both
    // brought into that space, relative to the parent's origin.
    a = pp.a, b = pp.b, c = pp.c, d = pp.d;
    float id = a * d - b * c, x = cwx - pp.x, y = cwy - pp.y;
    id = std::fabs(id) <= 0.0001f ? 0 : 1 / id;
    float dx = (x * d - y * b) * id - px, dy = (y * a - x * c) * id - py;
    float l1 = MathUtil::sqrt(dx * dx + dy * dy), l2 = child.data().length * csx, a1, a2;
    // With the joint on the parent's origin there is no triangle to solve, so the parent aims
    // alone and the child gets rotation 0.
    if (l1 < 0.0001f) {
        apply(parent, targetX, targetY, false, stretch, false, alpha);
        child.updateWorldTransformWith(cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    x = targetX - pp.x;
    y = targetY - pp.y;
    float tx = (x * d - y * b) * id - px, ty = (y * a - x * c) * id - py;
    float dd = tx * tx + ty * ty;
    if (softness != 0) {
        // Eases the target inward near full reach so the limb does not snap straight. With reach
        // 100 and softness 20, a target at 90 has sd = 10 and p = -0.75, and is pulled in by 1.25
        // to 88.75. From distance 120 on it sits at exactly 100.
        softness *= psx * (csx + 1) * 0.5f;
        float td = MathUtil::sqrt(dd), sd = td - l1 - l2 * psx + softness;
        if (sd > 0 && td > 0) {
            float p = std::min(1.f, sd / (softness * 2)) - 1;
            p = (sd - softness * (1 - p * p)) / td;
            tx -= p * tx;
            ty -= p * ty;
            dd = tx * tx + ty * ty;
        }
    }
    if (u) {
        l2 *= psx;
        float denom = 2 * l1 * l2;
        // Law of cosines for the bend at the joint: lengths 100 and 100 with dd = 20000 give
        // cosine 0, a 90 degree bend.
        float cosine = denom != 0 ? (dd - l1 * l1 - l2 * l2) / denom : 1;
        if (denom == 0) {
            // A zero-length child: the parent alone aims at the target.
            a2 = 0;
        } else if (cosine < -1) {
            // The target is too close to reach, so the child folds back fully.
            cosine = -1;
            a2 = MathUtil::Pi * static_cast<float>(bendDir);
        } else if (cosine > 1) {
            cosine = 1;
            a2 = 0;
            if (stretch) {
                // Out of reach, so the parent's X scale grows: reach 100, distance 120 and alpha 1
                // give 1.2.
                a = (MathUtil::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
                sx *= a;
                if (uniform) sy *= a;
            }
        } else {
            a2 = MathUtil::acos(cosine) * static_cast<float>(bendDir);
        }
        a = l1 + l2 * cosine;
        b = l2 * MathUtil::sin(a2);
        // (a, b) is the tip before the parent turns; the result is the target's angle minus the
        // tip's angle.
        a1 = MathUtil::atan2(ty * a - tx * b, tx * a + ty * b);
    } else {
        // Non-uniform parent scale: the child's reach is an ellipse.
        a = psx * l2;
        b = psy * l2;
        float aa = a * a, bb = b * b, ta = MathUtil::atan2(ty, tx);
        // Intersects that ellipse, centred at (l1, 0), with the circle through the target around
        // the parent's origin. Eliminating y leaves a quadratic in x with coefficients c2, c1 and
        // c.
        c = bb * l1 * l1 + aa * dd - aa * bb;
        float c1 = -2 * bb * l1, c2 = bb - aa;
        d = c1 * c1 - 4 * c2 * c;
        bool solved = false;
        if (d >= 0 && c2 != 0) {
            float q = MathUtil::sqrt(d);
            // Giving q the sign of c1 avoids subtracting nearly equal numbers; the second root
            // then follows as c / q.
            if (c1 < 0) q = -q;
            q = -(c1 + q) * 0.5f;
            float r0 = q / c2, r1 = q != 0 ? c / q : r0;
            float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            // A larger r would lie outside the circle and leave no real y.
            if (r * r <= dd) {
                y = MathUtil::sqrt(dd - r * r) * static_cast<float>(bendDir);
                a1 = ta - MathUtil::atan2(y, r);
                // Dividing by the parent's scale turns the point on the ellipse back into the
                // child's own angle.
                a2 = MathUtil::atan2(y / psy, (r - l1) / psx);
                solved = true;
            }
        }
        if (!solved) {
            // Without a crossing, the nearest or farthest point of the ellipse is used. Both
            // searches start from its ends on the X axis.
            float minAngle = MathUtil::Pi, minX = l1 - a, minDist = minX * minX, minY = 0;
            float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
            // Cosine of the angle where the distance has a further extreme off the axis; outside
            // -1..1 there is none.
            c = -a * l1 / (aa - bb);
            if (c >= -1 && c <= 1) {
                c = MathUtil::acos(c);
                x = a * MathUtil::cos(c) + l1;
                y = b * MathUtil::sin(c);
                d = x * x + y * y;
                if (d < minDist) {
                    minAngle = c;
                    minDist = d;
                    minX = x;
                    minY = y;
                }
                if (d > maxDist) {
                    maxAngle = c;
                    maxDist = d;
                    maxX = x;
                    maxY = y;
                }
            }
            // Targets nearer than the midpoint of the squared distances take the nearest point,
            // others the farthest.
            if (dd <= (minDist + maxDist) * 0.5f) {
                a1 = ta - MathUtil::atan2(minY * static_cast<float>(bendDir), minX);
                a2 = minAngle * static_cast<float>(bendDir);
            } else {
                a1 = ta - MathUtil::atan2(maxY * static_cast<float>(bendDir), maxX);
                a2 = maxAngle * static_cast<float>(bendDir);
            }
        }
    }
    // The solution measured from the line to the child's joint. An offset cy tilts that line, so
    // its angle is taken from the parent and returned to the child.
    float os = MathUtil::atan2(cy, cx) * static_cast<float>(s2);
    float rotation = parent.arotation;
    a1 = wrapDeg((a1 - os) * MathUtil::RadDeg + static_cast<float>(os1) - rotation);
    // The parent goes first because the child's world transform builds on it. Its shear is written
    // as 0, since the solution treats its axes as perpendicular.
    parent.updateWorldTransformWith(px, py, rotation + a1 * alpha, sx, sy, 0, 0);
    rotation = child.arotation;
    a2 = wrapDeg(((a2 + os) * MathUtil::RadDeg - child.ashearX) * static_cast<float>(s2) + static_cast<float>(os2) -
                 rotation);
    child.updateWorldTransformWith(cx, cy, rotation + a2 * alpha, child.ascaleX, child.ascaleY, child.ashearX,
                                   child.ashearY);
}

} // namespace spine
