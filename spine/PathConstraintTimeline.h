#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

/// A path constraint's position or spacing (one value), or its mixes (mixRotate, mixX, mixY), by `property`
/// = PathConstraintPosition, PathConstraintSpacing or PathConstraintMix.
class PathConstraintTimeline : public CurveTimeline {
  public:
    PathConstraintTimeline(Property property, std::size_t frameCount, int constraintIndex);

    /// `values`: 1 float (position, spacing) or 3 (mixRotate, mixX, mixY).
    void setFrame(std::size_t frame, float time, const float* values);
    int constraintIndex() const { return constraintIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    Property property_;
    int constraintIndex_;
};

} // namespace spine
