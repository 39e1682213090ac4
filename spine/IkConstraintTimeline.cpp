/*
 * Stores IK constraint keys as six consecutive floats and plays them back onto the live
 * constraint. The two numeric values are sampled from curves and blended by alpha, while the three
 * flags cannot be blended and switch whole. Blend and direction together decide whether flags come
 * from the key, from setup or stay as they are.
 */
#include "spine/IkConstraintTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

IkConstraintTimeline::IkConstraintTimeline(std::size_t frameCount, int constraintIndex)
    : CurveTimeline(Kind::Other, frameCount, 6,
                    {makePropertyId(Property::IkConstraint, static_cast<uint32_t>(constraintIndex))}),
      constraintIndex_(constraintIndex) {}

void IkConstraintTimeline::setFrame(std::size_t frame, float time, float mix, float softness, int bendDirection,
                                    bool compress, bool stretch) {
    float* f = &frames_[frame * 6];
    f[0] = time;
    f[1] = mix;
    f[2] = softness;
    f[3] = static_cast<float>(bendDirection);
    f[4] = compress ? 1.f : 0.f;
    f[5] = stretch ? 1.f : 0.f;
}

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                                 MixBlend blend, MixDirection direction) const {
    IkConstraint& c = *skeleton.ikConstraints()[static_cast<std::size_t>(constraintIndex_)];
    if (!c.isActive()) return;
    const IkConstraintData& d = c.data();
    auto flagsFromSetup = [&] {
        c.bendDirection = d.bendDirection;
        c.compress = d.compress;
        c.stretch = d.stretch;
    };
    // With no key to sample yet, flags return to setup only for Setup and First; other blends
    // leave them alone.
    if (time < frames_[0]) {
        c.mix = beforeFirstKey(alpha, blend, c.mix, d.mix);
        c.softness = beforeFirstKey(alpha, blend, c.softness, d.softness);
        if (blend == MixBlend::Setup || blend == MixBlend::First) flagsFromSetup();
        return;
    }
    const std::size_t i = search(time);
    const float mix = sample(i, 0, time), softness = sample(i, 1, time);
    if (blend == MixBlend::Setup) {
        c.mix = d.mix + (mix - d.mix) * alpha;
        c.softness = d.softness + (softness - d.softness) * alpha;
        // Mixing out from setup drops the keyed flags at once, however large alpha still is.
        if (direction == MixDirection::Out) {
            flagsFromSetup();
            return;
        }
    } else {
        c.mix += (mix - c.mix) * alpha;
        c.softness += (softness - c.softness) * alpha;
    }
    // search gave the offset of the key's time, so i + 3 is its bend direction.
    if (direction == MixDirection::In) {
        c.bendDirection = static_cast<int>(frames_[i + 3]);
        c.compress = frames_[i + 4] != 0;
        c.stretch = frames_[i + 5] != 0;
    }
}

} // namespace spine
