#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

/// A transform constraint's six mixes. Frames: time, mixRotate, mixX, mixY, mixScaleX, mixScaleY, mixShearY.
class TransformConstraintTimeline : public CurveTimeline {
  public:
    TransformConstraintTimeline(std::size_t frameCount, int constraintIndex);

    /// `mixes` holds the six values in frame order.
    void setFrame(std::size_t frame, float time, const float* mixes);
    int constraintIndex() const { return constraintIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    int constraintIndex_;
};

} // namespace spine
