/*
 * Places a chain of bones along the path attached to the target slot and turns them to follow it.
 * update first works out the gap between neighbouring bones, then computeWorldPositions walks the
 * path by those gaps and returns a point for each, and update finally mixes every bone toward its
 * point. The member buffers carry data between these steps, so spaces_ must be filled before the
 * path is walked. Points that fall off an open path are placed on a straight line beyond its end.
 */
#include "spine/PathConstraint.h"

#include "spine/Bone.h"
#include "spine/MathUtil.h"
#include "spine/PathAttachment.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"

#include <cmath>

namespace spine {

namespace {
// Lengths and gaps below this count as zero, which avoids dividing by them or taking a direction
// from them.
constexpr float Epsilon = 0.00001f;
// Markers for the points last loaded; being negative, they cannot equal a curve index.
constexpr int None = -1, Before = -2, After = -3;

// Index of the curve holding p (cumulative lengths) and p rewritten as the fraction within it.
size_t findSpan(const float* lengths, size_t count, float& p) {
    // With lengths 10, 30, 60 and p = 20 the loop stops at i = 1, where start is 10 and span 20,
    // so p becomes 0.5. count must be at least 1. A span of zero length gives 0.
    size_t i = 0;
    while (i + 1 < count && p > lengths[i]) ++i;
    float start = i == 0 ? 0 : lengths[i - 1], span = lengths[i] - start;
    p = span > 0 ? (p - start) / span : 0;
    return i;
}
} // namespace

// Bones and slots are looked up by index, so the skeleton must have created them already. The
// pointers kept here do not own anything.
PathConstraint::PathConstraint(const PathConstraintData& data, Skeleton& skeleton)
    : target(skeleton.slots()[data.target->index].get()), data_(data) {
    for (const BoneData* boneData : data.bones) bones.push_back(skeleton.bones()[boneData->index].get());
    setToSetupPose();
}

void PathConstraint::setToSetupPose() {
    position = data_.position;
    spacing = data_.spacing;
    mixRotate = data_.mixRotate;
    mixX = data_.mixX;
    mixY = data_.mixY;
}

void PathConstraint::update(Physics) {
    Attachment* attachment = target->attachment();
    if (!attachment || attachment->type() != AttachmentType::Path || bones.empty()) return;
    if (mixRotate == 0 && mixX == 0 && mixY == 0) return;
    auto& path = *static_cast<PathAttachment*>(attachment);

    const RotateMode rotateMode = data_.rotateMode;
    const bool tangents = rotateMode == RotateMode::Tangent, scale = rotateMode == RotateMode::ChainScale;
    // A tangent bone needs only its own point. The other modes aim each bone at the next point, so
    // the last bone needs one extra.
    const int boneCount = static_cast<int>(bones.size()), spacesCount = tangents ? boneCount : boneCount + 1;
    // The first gap stays 0, which puts the first bone exactly at position.
    spaces_.assign(static_cast<size_t>(spacesCount), 0.f);
    if (scale) lengths_.assign(static_cast<size_t>(boneCount), 0.f);

    // World length: the setup length scaled by the bone's world x axis (a, c).
    auto boneLength = [](const Bone& bone) {
        float setupLength = bone.data().length, x = setupLength * bone.a, y = setupLength * bone.c;
        return MathUtil::sqrt(x * x + y * y);
    };
    switch (data_.spacingMode) {
    case SpacingMode::Percent:
        if (scale)
            for (int i = 0; i < spacesCount - 1; ++i) lengths_[i] = boneLength(*bones[i]);
        for (int i = 1; i < spacesCount; ++i) spaces_[i] = spacing;
        break;
    // Gaps follow bone lengths. For bones of 30 and 10 in a chain with spacing 1, the factor is 3
    // / 40, giving 2.25 and 0.75. computeWorldPositions multiplies these by a third of the path
    // length, so they cover 0.75 and 0.25 of the path.
    case SpacingMode::Proportional: {
        float sum = 0;
        for (int i = 0, n = spacesCount - 1; i < n;) {
            Bone& bone = *bones[i];
            if (bone.data().length < Epsilon) {
                if (scale) lengths_[i] = 0;
                // The increment inside the index stores the gap after bone i in the next slot and
                // also advances the loop.
                spaces_[++i] = spacing;
            } else {
                float length = boneLength(bone);
                if (scale) lengths_[i] = length;
                spaces_[++i] = length;
                sum += length;
            }
        }
        if (sum > 0) {
            sum = static_cast<float>(spacesCount) / sum * spacing;
            for (int i = 1; i < spacesCount; ++i) spaces_[i] *= sum;
        }
        break;
    }
    default: {
        bool lengthSpacing = data_.spacingMode == SpacingMode::Length;
        for (int i = 0, n = spacesCount - 1; i < n;) {
            Bone& bone = *bones[i];
            float setupLength = bone.data().length;
            if (setupLength < Epsilon) {
                if (scale) lengths_[i] = 0;
                spaces_[++i] = spacing;
            } else {
                float length = boneLength(bone);
                if (scale) lengths_[i] = length;
                // Spacing scales with the bone. With setup length 50, world length 100 and spacing
                // 10, Length mode gives 60 * 100 / 50 = 120 and the other mode 20. The test above
                // keeps the divisor from being zero.
                spaces_[++i] = (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
            }
        }
    }
    }

    // Three floats per point: x, y and a rotation in radians. The rotation is filled in only where
    // it is needed.
    const float* positions = computeWorldPositions(path, spacesCount, tangents);
    float boneX = positions[0], boneY = positions[1], offsetRotation = data_.offsetRotation;
    bool tip;
    if (offsetRotation == 0) {
        tip = rotateMode == RotateMode::Chain;
    } else {
        tip = false;
        const Bone& p = target->bone();
        // A negative determinant means the target bone is mirrored, so the offset must turn the
        // other way.
        offsetRotation *= p.a * p.d - p.b * p.c > 0 ? MathUtil::DegRad : -MathUtil::DegRad;
    }
    // p points at the next point, so positions[p - 1] is the rotation at the current one and
    // positions[p + 2] at the next.
    for (int i = 0, p = 3; i < boneCount; ++i, p += 3) {
        Bone& bone = *bones[i];
        bone.worldX += (boneX - bone.worldX) * mixX;
        bone.worldY += (boneY - bone.worldY) * mixY;
        float x = positions[p], y = positions[p + 1], dx = x - boneX, dy = y - boneY;
        if (scale) {
            float length = lengths_[i];
            if (length >= Epsilon) {
                // Stretches the bone to span the gap. A gap of 120 for a length of 100 with
                // mixRotate 0.5 gives a scale of 1.1.
                float s = (MathUtil::sqrt(dx * dx + dy * dy) / length - 1) * mixRotate + 1;
                bone.a *= s;
                bone.c *= s;
            }
        }
        boneX = x;
        boneY = y;
        if (mixRotate > 0) {
            // The axes are saved first because the rotation below needs the old values after
            // bone.a has been overwritten.
            float a = bone.a, b = bone.b, c = bone.c, d = bone.d, r;
            // With no gap between two points dx and dy give no direction, so the path's tangent at
            // the next point is used instead.
            if (tangents) r = positions[p - 1];
            else if (spaces_[i + 1] < Epsilon) r = positions[p + 2];
            else r = MathUtil::atan2(dy, dx);
            // From here r is the turn still needed from the bone's current angle, not a world
            // angle.
            r -= MathUtil::atan2(c, a);
            if (tip) {
                float cosR = MathUtil::cos(r), sinR = MathUtil::sin(r), length = bone.data().length;
                // Moves the next bone's start from the path point toward this bone's rotated tip,
                // fully so at mixRotate 1, which keeps the chain joined.
                boneX += (length * (cosR * a - sinR * c) - dx) * mixRotate;
                boneY += (length * (sinR * a + cosR * c) - dy) * mixRotate;
            } else {
                r += offsetRotation;
            }
            // Takes the shorter way round before mixing: a turn of 200 degrees becomes -160.
            if (r > MathUtil::Pi) r -= 2 * MathUtil::Pi;
            else if (r < -MathUtil::Pi) r += 2 * MathUtil::Pi;
            r *= mixRotate;
            float cosR = MathUtil::cos(r), sinR = MathUtil::sin(r);
            bone.a = cosR * a - sinR * c;
            bone.b = cosR * b - sinR * d;
            bone.c = sinR * a + cosR * c;
            bone.d = sinR * b + cosR * d;
        }
        bone.updateAppliedTransform();
    }
}

// Returns a pointer into positions_, valid until the next call. A path without constant speed uses
// its stored lengths and loads one curve at a time; otherwise all curves are loaded and measured
// in world space.
float* PathConstraint::computeWorldPositions(PathAttachment& path, int spacesCount, bool tangents) {
    Slot& slot = *target;
    float pos = position;
    // In tangent mode there are as many points as bones, yet update still reads x and y after the
    // last one; the two extra floats cover that read.
    positions_.assign(static_cast<size_t>(spacesCount) * 3 + 2, 0.f);
    float* out = positions_.data();
    const bool closed = path.closed;
    // Each knot takes six floats: incoming handle, knot, outgoing handle. The division therefore
    // counts knots, which equals the number of curves only for a closed path.
    int verticesLength = path.worldVerticesLength, curveCount = verticesLength / 6, prevCurve = None;
    // Too few control points for one curve: everything sits at the first point.
    if (curveCount < 1 || verticesLength < 8) {
        if (verticesLength >= 2) {
            world_.assign(2, 0.f);
            path.computeWorldVertices(slot, 0, 2, world_.data(), 0, 2);
            for (int i = 0; i < spacesCount; ++i) out[i * 3] = world_[0], out[i * 3 + 1] = world_[1];
        }
        return out;
    }

    // Converts the gaps from update into distances along the path.
    auto multiplierFor = [&](float pathLength) {
        switch (data_.spacingMode) {
        case SpacingMode::Percent:
            return pathLength;
        case SpacingMode::Proportional:
            return pathLength / static_cast<float>(spacesCount);
        default:
            return 1.f;
        }
    };

    if (!path.constantSpeed) {
        const std::vector<float>& lengths = path.lengths;
        // Now the index of the last curve, whose cumulative length is the whole path. Three knots
        // give 2 when closed and 1 when open.
        curveCount -= closed ? 1 : 2;
        if (curveCount < 0 || static_cast<size_t>(curveCount) >= lengths.size()) return out;
        float pathLength = lengths[curveCount];
        if (data_.positionMode == PositionMode::Percent) pos *= pathLength;
        float multiplier = multiplierFor(pathLength);
        world_.assign(8, 0.f);
        float* world = world_.data();
        for (int i = 0, o = 0; i < spacesCount; ++i, o += 3) {
            float space = spaces_[i] * multiplier;
            pos += space;
            float p = pos;
            if (closed) {
                // fmod keeps the sign, so on a path of 100 a position of -10 stays -10 and the
                // next line makes it 90.
                p = std::fmod(p, pathLength);
                if (p < 0) p += pathLength;
            } else if (p < 0) {
                if (prevCurve != Before) {
                    prevCurve = Before;
                    // Skips the incoming handle and loads the first knot with its outgoing handle,
                    // which set the direction of the line before the path.
                    path.computeWorldVertices(slot, 2, 4, world, 0, 2);
                }
                addBeforePosition(p, world, 0, out, o);
                continue;
            } else if (p > pathLength) {
                if (prevCurve != After) {
                    prevCurve = After;
                    // Loads the last knot's incoming handle and the knot itself, the order
                    // addAfterPosition expects.
                    path.computeWorldVertices(slot, verticesLength - 6, 4, world, 0, 2);
                }
                addAfterPosition(p - pathLength, world, 0, out, o);
                continue;
            }
            int curve = static_cast<int>(findSpan(lengths.data(), static_cast<size_t>(curveCount) + 1, p));
            if (curve != prevCurve) {
                prevCurve = curve;
                // The closing curve runs from the last knot to the first, so its points come from
                // both ends of the vertex list.
                if (closed && curve == curveCount) {
                    path.computeWorldVertices(slot, verticesLength - 4, 4, world, 0, 2);
                    path.computeWorldVertices(slot, 0, 4, world, 4, 2);
                } else {
                    path.computeWorldVertices(slot, curve * 6 + 2, 8, world, 0, 2);
                }
            }
            // A point with no gap before it needs its tangent in every mode, because update falls
            // back on it.
            addCurvePosition(p, world[0], world[1], world[2], world[3], world[4], world[5], world[6], world[7], out, o,
                             tangents || (i > 0 && space < Epsilon));
        }
        return out;
    }

    // Constant speed: measure the curves in world space.
    if (closed) {
        // Reorders the points to start at the first knot: the first handle moves to the end and
        // the first knot is repeated after it. Eighteen floats become twenty, which is three
        // curves of six plus the starting knot.
        verticesLength += 2;
        world_.assign(static_cast<size_t>(verticesLength), 0.f);
        path.computeWorldVertices(slot, 2, verticesLength - 4, world_.data(), 0, 2);
        path.computeWorldVertices(slot, 0, 2, world_.data(), verticesLength - 4, 2);
        world_[verticesLength - 2] = world_[0];
        world_[verticesLength - 1] = world_[1];
    } else {
        --curveCount;
        // The outermost two handles shape no curve and are dropped: three knots go from 18 floats
        // to 14, enough for two curves.
        verticesLength -= 4;
        world_.assign(static_cast<size_t>(verticesLength), 0.f);
        path.computeWorldVertices(slot, 2, verticesLength, world_.data(), 0, 2);
    }
    const float* world = world_.data();
    curves_.assign(static_cast<size_t>(curveCount), 0.f);
    float pathLength = 0;
    float x1 = world[0], y1 = world[1], cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, x2 = 0, y2 = 0;
    for (int i = 0, w = 2; i < curveCount; ++i, w += 6) {
        cx1 = world[w], cy1 = world[w + 1], cx2 = world[w + 2], cy2 = world[w + 3], x2 = world[w + 4],
        y2 = world[w + 5];
        // Four forward-difference steps along the cubic.
        float tmpx = (x1 - cx1 * 2 + cx2) * 0.1875f, tmpy = (y1 - cy1 * 2 + cy2) * 0.1875f;
        // For a step h of 1/4 the factors are 3h squared = 0.1875, 6h cubed = 0.09375 and 3h =
        // 0.75. The sum of the four chords approximates the curve's length.
        float dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 0.09375f, dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 0.09375f;
        float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
        float dfx = (cx1 - x1) * 0.75f + tmpx + dddfx * 0.16666667f;
        float dfy = (cy1 - y1) * 0.75f + tmpy + dddfy * 0.16666667f;
        pathLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx, dfy += ddfy, ddfx += dddfx, ddfy += dddfy;
        pathLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx, dfy += ddfy;
        pathLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
        dfx += ddfx + dddfx, dfy += ddfy + dddfy;
        pathLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
        // Stored as a running total, the form findSpan expects.
        curves_[i] = pathLength;
        x1 = x2, y1 = y2;
    }
    if (curveCount < 1) return out;
    if (data_.positionMode == PositionMode::Percent) pos *= pathLength;
    float multiplier = multiplierFor(pathLength);
    float segments[10] = {};
    float curveLength = 0;
    for (int i = 0, o = 0, segment = 0; i < spacesCount; ++i, o += 3) {
        float space = spaces_[i] * multiplier;
        pos += space;
        float p = pos;
        if (closed) {
            // fmod by zero would give NaN, so a path without length puts every point at its start.
            p = pathLength > 0 ? std::fmod(p, pathLength) : 0;
            if (p < 0) p += pathLength;
        } else if (p < 0) {
            addBeforePosition(p, world, 0, out, o);
            continue;
        } else if (p > pathLength) {
            addAfterPosition(p - pathLength, world, verticesLength - 4, out, o);
            continue;
        }
        int curve = static_cast<int>(findSpan(curves_.data(), curves_.size(), p));
        if (curve != prevCurve) {
            prevCurve = curve;
            int ii = curve * 6;
            x1 = world[ii], y1 = world[ii + 1], cx1 = world[ii + 2], cy1 = world[ii + 3], cx2 = world[ii + 4],
            cy2 = world[ii + 5], x2 = world[ii + 6], y2 = world[ii + 7];
            // The same differences with a step of 1/10, giving ten running chord lengths for this
            // curve. They are kept while later points fall on the same curve.
            float tmpx = (x1 - cx1 * 2 + cx2) * 0.03f, tmpy = (y1 - cy1 * 2 + cy2) * 0.03f;
            float dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 0.006f, dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 0.006f;
            float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
            float dfx = (cx1 - x1) * 0.3f + tmpx + dddfx * 0.16666667f;
            float dfy = (cy1 - y1) * 0.3f + tmpy + dddfy * 0.16666667f;
            curveLength = MathUtil::sqrt(dfx * dfx + dfy * dfy);
            segments[0] = curveLength;
            for (ii = 1; ii < 8; ++ii) {
                dfx += ddfx, dfy += ddfy, ddfx += dddfx, ddfy += dddfy;
                curveLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
                segments[ii] = curveLength;
            }
            dfx += ddfx, dfy += ddfy;
            curveLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
            segments[8] = curveLength;
            dfx += ddfx + dddfx, dfy += ddfy + dddfy;
            curveLength += MathUtil::sqrt(dfx * dfx + dfy * dfy);
            segments[9] = curveLength;
            segment = 0;
        }
        // Arc length within the curve, then the curve parameter via its ten measured segments.
        p *= curveLength;
        while (segment < 9 && p > segments[segment]) ++segment;
        // With segments ending at 5 and 15, a distance of 12 falls in segment 1, giving 1 + 7 / 10
        // = 1.7 and a curve parameter of 0.17.
        float start = segment == 0 ? 0 : segments[segment - 1], span = segments[segment] - start;
        p = static_cast<float>(segment) + (span > 0 ? (p - start) / span : 0);
        addCurvePosition(p * 0.1f, x1, y1, cx1, cy1, cx2, cy2, x2, y2, out, o, tangents || (i > 0 && space < Epsilon));
    }
    return out;
}

// p is negative here, so the point moves backward from the first knot along its tangent.
void PathConstraint::addBeforePosition(float p, const float* temp, int i, float* out, int o) {
    float x1 = temp[i], y1 = temp[i + 1], dx = temp[i + 2] - x1, dy = temp[i + 3] - y1, r = MathUtil::atan2(dy, dx);
    out[o] = x1 + p * MathUtil::cos(r);
    out[o + 1] = y1 + p * MathUtil::sin(r);
    out[o + 2] = r;
}

// p is the distance past the end; the direction runs from the last handle to the last knot.
void PathConstraint::addAfterPosition(float p, const float* temp, int i, float* out, int o) {
    float x1 = temp[i + 2], y1 = temp[i + 3], dx = x1 - temp[i], dy = y1 - temp[i + 1], r = MathUtil::atan2(dy, dx);
    out[o] = x1 + p * MathUtil::cos(r);
    out[o + 1] = y1 + p * MathUtil::sin(r);
    out[o + 2] = r;
}

void PathConstraint::addCurvePosition(float p, float x1, float y1, float cx1, float cy1, float cx2, float cy2, float x2,
                                      float y2, float* out, int o, bool tangents) {
    // At the very start the point is the knot itself and the handle gives the direction. NaN is
    // caught here too, so it does not reach the bones.
    if (p < Epsilon || std::isnan(p)) {
        out[o] = x1;
        out[o + 1] = y1;
        out[o + 2] = MathUtil::atan2(cy1 - y1, cx1 - x1);
        return;
    }
    float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
    // The cubic Bernstein weights; the four used below add up to 1.
    float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
    float x = x1 * uuu + cx1 * uut3 + cx2 * utt3 + x2 * ttt, y = y1 * uuu + cy1 * uut3 + cy2 * utt3 + y2 * ttt;
    out[o] = x;
    out[o + 1] = y;
    // The subtracted point lies on the quadratic through the first three control points, and the
    // line from it to the curve point is tangent to the curve. That line shrinks to nothing as p
    // nears 0, so the handle's direction is used there.
    if (tangents) {
        if (p < 0.001f) out[o + 2] = MathUtil::atan2(cy1 - y1, cx1 - x1);
        else
            out[o + 2] = MathUtil::atan2(y - (y1 * uu + cy1 * ut * 2 + cy2 * tt),
                                         x - (x1 * uu + cx1 * ut * 2 + cx2 * tt));
    }
}

} // namespace spine
