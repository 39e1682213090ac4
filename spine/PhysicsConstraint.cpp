/*
 * Simulates springs that make a bone trail behind its animated pose. Each update measures how far
 * the bone has moved since the last one, turns part of that into offsets, advances the offsets in
 * fixed time steps and then adds them to the bone's world transform. Where the bone and its tip
 * ended up is remembered for the next update, so translate and rotate can fake movement by
 * shifting those memories. Position is solved before rotation and scale, which start from the
 * already shifted bone.
 */
#include "spine/PhysicsConstraint.h"

#include "spine/Bone.h"
#include "spine/MathUtil.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

#include <algorithm>
#include <cmath>

namespace spine {

namespace {
float clampAbs(float v, float limit) { return v > limit ? limit : (v < -limit ? -limit : v); }

// Turns one matrix column in place; x is copied first because the second line still needs its old
// value.
void rotateColumn(float& x, float& y, float c, float s) {
    float a = x;
    x = c * a - s * y;
    y = s * a + c * y;
}
} // namespace

PhysicsConstraint::PhysicsConstraint(const PhysicsConstraintData& data, Skeleton& skeleton)
    : bone(skeleton.bones()[data.bone->index].get()), data_(data), skeleton_(skeleton) {
    setToSetupPose();
}

// Restores the tunable settings only. Offsets, velocities and the clock keep running; reset()
// clears those.
void PhysicsConstraint::setToSetupPose() {
    inertia = data_.inertia;
    strength = data_.strength;
    damping = data_.damping;
    massInverse = data_.massInverse;
    wind = data_.wind;
    gravity = data_.gravity;
    mix = data_.mix;
}

void PhysicsConstraint::reset() {
    remaining = 0;
    lastTime = skeleton_.time;
    reset_ = true;
    xOffset = xVelocity = 0;
    yOffset = yVelocity = 0;
    rotateOffset = rotateVelocity = 0;
    scaleOffset = scaleVelocity = 0;
}

// Shifts the remembered positions the opposite way, so the next update measures a larger movement
// by (x, y).
void PhysicsConstraint::translate(float x, float y) {
    ux -= x, uy -= y;
    cx -= x, cy -= y;
}

// Turns the remembered tip vector, then passes on the distance that the turn would carry the
// remembered position. With (cx, cy) = (10, 0) and 90 degrees around the origin, that is
// translate(-10, 10).
void PhysicsConstraint::rotate(float x, float y, float degrees) {
    float r = degrees * MathUtil::DegRad, c = MathUtil::cos(r), s = MathUtil::sin(r);
    rotateColumn(tx, ty, c, s);
    float dx = cx - x, dy = cy - y;
    translate(dx * c - dy * s - dx, dx * s + dy * c - dy);
}

void PhysicsConstraint::update(Physics physics) {
    const float mixValue = mix;
    if (mixValue == 0 || physics == Physics::None) return;
    const PhysicsConstraintData& d0 = data_;
    const bool x = d0.x > 0, y = d0.y > 0, rotateOrShearX = d0.rotate > 0 || d0.shearX > 0, scaleX = d0.scaleX > 0;
    Bone& b = *bone;
    const float length = b.data().length;
    // The stepping loops end by subtracting step, so zero or a negative value must be replaced or
    // they would never finish.
    const float step = d0.step > 0 ? d0.step : 1.f / 60;

    if (physics == Physics::Reset) reset();
    // Pose shows the offsets as they stand, without advancing the clock or the simulation.
    if (physics == Physics::Pose) {
        if (x) b.worldX += xOffset * mixValue * d0.x;
        if (y) b.worldY += yOffset * mixValue * d0.y;
    } else {
        // A clock that was set back counts as no elapsed time.
        float delta = std::max(skeleton_.time - lastTime, 0.f);
        remaining += delta;
        lastTime = skeleton_.time;
        float bx = b.worldX, by = b.worldY;
        if (reset_) {
            // First update after a reset: remember where the bone is, move nothing.
            reset_ = false;
            ux = bx, uy = by;
        } else {
            float a = remaining, i = inertia, f = skeleton_.data().referenceScale, damp = -1;
            // The limit is a speed, so it is scaled by the elapsed time: 5000 units per second
            // over 0.01 s allows a lag of 50 units at skeleton scale 1.
            float qx = d0.limit * delta, qy = qx * std::fabs(skeleton_.getScaleY());
            qx *= std::fabs(skeleton_.scaleX);
            float gravitySign = Skeleton::yDown ? -1.f : 1.f;
            if (x || y) {
                if (x) {
                    // Inertia is the share of the movement the bone fails to follow. Moving from
                    // 100 to 110 with inertia 0.5 adds -5 to the offset, unless qx is smaller.
                    xOffset += clampAbs((ux - bx) * i, qx);
                    ux = bx;
                }
                if (y) {
                    yOffset += clampAbs((uy - by) * i, qy);
                    uy = by;
                }
                // Only whole steps are simulated. With a step of 0.02 and 0.05 s pending, two
                // steps run and 0.01 s waits for the next update.
                if (a >= step) {
                    // Damping is given per 1/60 s and converted to the step length: 0.9 with a
                    // step of 1/30 becomes 0.81.
                    damp = std::pow(damping, 60 * step);
                    float m = massInverse * step, e = strength, w = wind * f * skeleton_.scaleX;
                    float g = gravity * f * skeleton_.getScaleY(); // getScaleY carries the y-down flip
                    do {
                        if (x) {
                            xVelocity += (w - xOffset * e) * m;
                            xOffset += xVelocity * step;
                            xVelocity *= damp;
                        }
                        if (y) {
                            yVelocity -= (g + yOffset * e) * m;
                            yOffset += yVelocity * step;
                            yVelocity *= damp;
                        }
                        a -= step;
                    } while (a >= step);
                }
                if (x) b.worldX += xOffset * mixValue * d0.x;
                if (y) b.worldY += yOffset * mixValue * d0.y;
            }
            if (rotateOrShearX || scaleX) {
                float ca = MathUtil::atan2(b.c, b.a), c, s, mr = 0;
                float dx = clampAbs(cx - b.worldX, qx), dy = clampAbs(cy - b.worldY, qy);
                if (rotateOrShearX) {
                    // The tip lags behind the bone's movement.
                    mr = (d0.rotate + d0.shearX) * mixValue;
                    // Angle from the bone's new origin to where its tip was, relative to the
                    // current direction and the offset already in effect.
                    float r = MathUtil::atan2(dy + ty, dx + tx) - ca - rotateOffset * mr;
                    // Wraps the difference to half a turn either way, so a lag of 350 degrees
                    // counts as -10 and the bone swings the short way round.
                    rotateOffset += (r - std::ceil(r / (2 * MathUtil::Pi) - 0.5f) * 2 * MathUtil::Pi) * i;
                    r = rotateOffset * mr + ca;
                    c = MathUtil::cos(r), s = MathUtil::sin(r);
                } else {
                    c = MathUtil::cos(ca), s = MathUtil::sin(ca);
                }
                if (scaleX) {
                    float r = length * b.getWorldScaleX();
                    // The lag along the bone's axis becomes a fraction of its length; the test
                    // avoids dividing by zero for bones without length.
                    if (r > 0) scaleOffset += (dx * c + dy * s) * i / r;
                }
                // Rotation and scale simulate the same time span as position did, so they start
                // again from the full remainder.
                a = remaining;
                if (a >= step) {
                    if (damp == -1) damp = std::pow(damping, 60 * step);
                    // Turning and stretching take wind and gravity as they are and the bone's length in
                    // reference units, so the response does not depend on the skeleton's unit size.
                    float m = massInverse * step, e = strength, w = wind, g = gravity * gravitySign;
                    float h = length / f;
                    while (true) {
                        a -= step;
                        if (scaleX) {
                            scaleVelocity += (w * c - g * s - scaleOffset * e) * m;
                            scaleOffset += scaleVelocity * step;
                            scaleVelocity *= damp;
                        }
                        if (rotateOrShearX) {
                            rotateVelocity -= ((w * s + g * c) * h + rotateOffset * e) * m;
                            rotateOffset += rotateVelocity * step;
                            rotateVelocity *= damp;
                            // The direction is recomputed only if another step will use it.
                            if (a < step) break;
                            float r = rotateOffset * mr + ca;
                            c = MathUtil::cos(r), s = MathUtil::sin(r);
                        } else if (a < step) {
                            break;
                        }
                    }
                }
            }
            remaining = a;
        }
        // Taken after the position offset is added, so the next lag is measured from where the
        // bone was actually shown.
        cx = b.worldX, cy = b.worldY;
    }

    if (rotateOrShearX) {
        float o = rotateOffset * mixValue;
        // The y axis turns by the rotate share alone, the x axis by rotate plus shear. With o at
        // 10 degrees, rotate 1 and shearX 0.5, they turn 10 and 15 degrees.
        if (d0.shearX > 0) {
            float r = 0;
            if (d0.rotate > 0) {
                r = o * d0.rotate;
                rotateColumn(b.b, b.d, MathUtil::cos(r), MathUtil::sin(r));
            }
            r += o * d0.shearX;
            rotateColumn(b.a, b.c, MathUtil::cos(r), MathUtil::sin(r));
        } else {
            o *= d0.rotate;
            float c = MathUtil::cos(o), s = MathUtil::sin(o);
            rotateColumn(b.a, b.c, c, s);
            rotateColumn(b.b, b.d, c, s);
        }
    }
    if (scaleX) {
        float s = 1 + scaleOffset * mixValue * d0.scaleX;
        b.a *= s;
        b.c *= s;
    }
    // Remembers the tip relative to the bone's origin, with rotation and scale applied, as the
    // reference for the next update's lag.
    if (physics != Physics::Pose) {
        tx = length * b.a;
        ty = length * b.c;
    }
    b.updateAppliedTransform();
}

} // namespace spine
