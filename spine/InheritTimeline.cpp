/*
 * Stores a bone's inherit mode as time and value pairs and writes the mode in force at the given
 * time. The mode cannot be blended, so alpha is ignored.
 */
#include "spine/InheritTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

InheritTimeline::InheritTimeline(std::size_t frameCount, int boneIndex)
    : Timeline(Kind::Other, frameCount, 2, {makePropertyId(Property::Inherit, static_cast<uint32_t>(boneIndex))}),
      boneIndex_(boneIndex) {}

void InheritTimeline::setFrame(std::size_t frame, float time, Inherit inherit) {
    frames_[frame * 2] = time;
    frames_[frame * 2 + 1] = static_cast<float>(inherit);
}

void InheritTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                            MixDirection direction) const {
    Bone& bone = *skeleton.bones()[static_cast<std::size_t>(boneIndex_)];
    if (!bone.isActive()) return;
    // Mixing out never applies a key: Setup restores the bone's setup mode, and other blends keep
    // the current one.
    if (direction == MixDirection::Out) {
        if (blend == MixBlend::Setup) bone.inherit = bone.data().inherit;
        return;
    }
    if (time < frames_[0]) {
        if (blend == MixBlend::Setup || blend == MixBlend::First) bone.inherit = bone.data().inherit;
        return;
    }
    // search returns the offset of the key's time; the mode follows it.
    bone.inherit = static_cast<Inherit>(static_cast<int>(frames_[search(time) + 1]));
}

} // namespace spine
