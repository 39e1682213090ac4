/*
 * Drives one field of a bone's local pose from keyed time and value pairs. apply picks the field
 * by property, and the inherited helpers combine the keyed value with the current and setup
 * values. The world transform doesn't change here; it has to be recomputed afterwards.
 */
#include "spine/BoneTimeline1.h"

#include "spine/Skeleton.h"

namespace spine {

BoneTimeline1::BoneTimeline1(Property property, std::size_t frameCount, int boneIndex)
    : CurveTimeline(property == Property::Rotate ? Kind::Rotate : Kind::Other, frameCount, 2,
                    {makePropertyId(property, static_cast<uint32_t>(boneIndex))}),
      property_(property), boneIndex_(boneIndex) {}

void BoneTimeline1::setFrame(std::size_t frame, float time, float value) {
    // Two floats per frame: frame 3 fills entries 6 and 7.
    frames_[frame * 2] = time;
    frames_[frame * 2 + 1] = value;
}

void BoneTimeline1::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                          MixBlend blend, MixDirection direction) const {
    Bone& bone = *skeleton.bones()[static_cast<std::size_t>(boneIndex_)];
    // An inactive bone keeps its pose untouched.
    if (!bone.isActive()) return;
    const BoneData& setup = bone.data();
    switch (property_) {
    case Property::Rotate:
        bone.rotation = relativeValue(time, alpha, blend, bone.rotation, setup.rotation);
        break;
    case Property::X:
        bone.x = relativeValue(time, alpha, blend, bone.x, setup.x);
        break;
    case Property::Y:
        bone.y = relativeValue(time, alpha, blend, bone.y, setup.y);
        break;
    case Property::ShearX:
        bone.shearX = relativeValue(time, alpha, blend, bone.shearX, setup.shearX);
        break;
    case Property::ShearY:
        bone.shearY = relativeValue(time, alpha, blend, bone.shearY, setup.shearY);
        break;
    // Scale has its own helper because its keys are multipliers, and it also takes the mix
    // direction: a key of 1 on a setup scale of 2 means 2, where an offset would give 3.
    case Property::ScaleX:
        bone.scaleX = scaleValue(time, alpha, blend, direction, bone.scaleX, setup.scaleX);
        break;
    case Property::ScaleY:
        bone.scaleY = scaleValue(time, alpha, blend, direction, bone.scaleY, setup.scaleY);
        break;
    default:
        break;
    }
}

} // namespace spine
