#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

/// An IK constraint's mix and softness (curved) and its bend direction, compress and stretch (stepped).
/// Frames: time, mix, softness, bendDirection, compress, stretch.
class IkConstraintTimeline : public CurveTimeline {
  public:
    IkConstraintTimeline(std::size_t frameCount, int constraintIndex);

    void setFrame(std::size_t frame, float time, float mix, float softness, int bendDirection, bool compress,
                  bool stretch);
    int constraintIndex() const { return constraintIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    int constraintIndex_;
};

} // namespace spine
