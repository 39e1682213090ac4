/*
 * Writes keyed values into a skeleton's path constraint, blending each with its current value and
 * its setup value. Position and spacing take one value per frame and return early from the switch,
 * while the mix property falls through to a shared path that handles three values at once.
 * Inactive constraints are left untouched.
 */
#include "spine/PathConstraintTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

// A mix frame takes 4 floats, the time and three mixes; the others take 2, the time and one value.
PathConstraintTimeline::PathConstraintTimeline(Property property, std::size_t frameCount, int constraintIndex)
    : CurveTimeline(Kind::Other, frameCount, property == Property::PathConstraintMix ? 4 : 2,
                    {makePropertyId(property, static_cast<uint32_t>(constraintIndex))}),
      property_(property), constraintIndex_(constraintIndex) {}

void PathConstraintTimeline::setFrame(std::size_t frame, float time, const float* values) {
    setValues(frame, time, values);
}

void PathConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                                   MixBlend blend, MixDirection) const {
    PathConstraint& c = *skeleton.pathConstraints()[static_cast<std::size_t>(constraintIndex_)];
    if (!c.isActive()) return;
    const PathConstraintData& d = c.data();
    switch (property_) {
    case Property::PathConstraintPosition:
        c.position = absoluteValue(time, alpha, blend, c.position, d.position);
        return;
    case Property::PathConstraintSpacing:
        c.spacing = absoluteValue(time, alpha, blend, c.spacing, d.spacing);
        return;
    default:
        break;
    }
    // Both arrays follow the order of the values in a frame, so k picks the matching field, setup
    // value and key.
    float* values[3] = {&c.mixRotate, &c.mixX, &c.mixY};
    const float setup[3] = {d.mixRotate, d.mixX, d.mixY};
    if (time < frames_[0]) {
        for (std::size_t k = 0; k < 3; ++k) *values[k] = beforeFirstKey(alpha, blend, *values[k], setup[k]);
        return;
    }
    const std::size_t i = search(time);
    for (std::size_t k = 0; k < 3; ++k)
        *values[k] = absoluteValue(time, alpha, blend, *values[k], setup[k], sample(i, k, time));
}

} // namespace spine
