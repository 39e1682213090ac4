/*
 * Animates the six mixes of one transform constraint by writing them straight into the live
 * constraint. Each frame takes seven floats, the time and six values; apply() finds the frame for
 * the time, samples each value and blends it with the current and setup mixes.
 */
#include "spine/TransformConstraintTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

TransformConstraintTimeline::TransformConstraintTimeline(std::size_t frameCount, int constraintIndex)
    : CurveTimeline(Kind::Other, frameCount, 7,
                    {makePropertyId(Property::TransformConstraint, static_cast<uint32_t>(constraintIndex))}),
      constraintIndex_(constraintIndex) {}

void TransformConstraintTimeline::setFrame(std::size_t frame, float time, const float* mixes) {
    setValues(frame, time, mixes);
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                                        MixBlend blend, MixDirection) const {
    TransformConstraint& c = *skeleton.transformConstraints()[static_cast<std::size_t>(constraintIndex_)];
    if (!c.isActive()) return;
    const TransformConstraintData& d = c.data();
    // Both arrays must keep the frame's value order, since k also selects the value to sample.
    float* values[6] = {&c.mixRotate, &c.mixX, &c.mixY, &c.mixScaleX, &c.mixScaleY, &c.mixShearY};
    const float setup[6] = {d.mixRotate, d.mixX, d.mixY, d.mixScaleX, d.mixScaleY, d.mixShearY};
    // No key has been reached yet, so there is nothing to sample. At least one frame must exist.
    if (time < frames_[0]) {
        for (std::size_t k = 0; k < 6; ++k) *values[k] = beforeFirstKey(alpha, blend, *values[k], setup[k]);
        return;
    }
    const std::size_t i = search(time);
    for (std::size_t k = 0; k < 6; ++k)
        *values[k] = absoluteValue(time, alpha, blend, *values[k], setup[k], sample(i, k, time));
}

} // namespace spine
