/*
 * Drives a pair of bone fields from shared key times, so one search serves both values. apply
 * first selects pointers to the two pose fields and their setup values, then runs common blend
 * code on them; scale branches off because it multiplies.
 */
#include "spine/BoneTimeline2.h"

#include "spine/Skeleton.h"

namespace spine {

namespace {
// Anything but X and ScaleX counts as shear, matching the default case in apply.
Property secondOf(Property p) {
    return p == Property::X ? Property::Y : p == Property::ScaleX ? Property::ScaleY : Property::ShearY;
}
} // namespace

// Registers both ids, the same ones that single-value timelines of this bone would use for these
// properties.
BoneTimeline2::BoneTimeline2(Property property, std::size_t frameCount, int boneIndex)
    : CurveTimeline(Kind::Other, frameCount, 3,
                    {makePropertyId(property, static_cast<uint32_t>(boneIndex)),
                     makePropertyId(secondOf(property), static_cast<uint32_t>(boneIndex))}),
      property_(property), boneIndex_(boneIndex) {}

void BoneTimeline2::setFrame(std::size_t frame, float time, float x, float y) {
    frames_[frame * 3] = time;
    frames_[frame * 3 + 1] = x;
    frames_[frame * 3 + 2] = y;
}

void BoneTimeline2::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                          MixBlend blend, MixDirection direction) const {
    Bone& bone = *skeleton.bones()[static_cast<std::size_t>(boneIndex_)];
    if (!bone.isActive()) return;
    const BoneData& s = bone.data();
    float *px, *py;
    float sx, sy;
    switch (property_) {
    case Property::X:
        px = &bone.x, py = &bone.y, sx = s.x, sy = s.y;
        break;
    case Property::ScaleX:
        px = &bone.scaleX, py = &bone.scaleY, sx = s.scaleX, sy = s.scaleY;
        break;
    default:
        px = &bone.shearX, py = &bone.shearY, sx = s.shearX, sy = s.shearY;
        break;
    }
    // Before the first key, First moves the field towards setup by alpha: from 10 with setup 4 and
    // alpha 0.5 it becomes 7. Replace and Add change nothing.
    if (time < frames_[0]) {
        if (blend == MixBlend::Setup) {
            *px = sx;
            *py = sy;
        } else if (blend == MixBlend::First) {
            *px += (sx - *px) * alpha;
            *py += (sy - *py) * alpha;
        }
        return;
    }
    const std::size_t i = search(time);
    float x = sample(i, 0, time), y = sample(i, 1, time);
    // Turns the multipliers into absolute scales before blending: key 1.5 on setup 2 gives 3.
    if (property_ == Property::ScaleX) {
        x *= sx;
        y *= sy;
        *px = scaleBlend(x, alpha, blend, direction, *px, sx);
        *py = scaleBlend(y, alpha, blend, direction, *py, sy);
        return;
    }
    // With setup 10, key 4, current 20 and alpha 0.5, Setup gives 12 whatever the current value,
    // First and Replace give 17, and Add gives 22.
    switch (blend) {
    case MixBlend::Setup:
        *px = sx + x * alpha;
        *py = sy + y * alpha;
        break;
    case MixBlend::First:
    case MixBlend::Replace:
        *px += (sx + x - *px) * alpha;
        *py += (sy + y - *py) * alpha;
        break;
    case MixBlend::Add:
        *px += x * alpha;
        *py += y * alpha;
        break;
    }
}

} // namespace spine
