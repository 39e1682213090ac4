#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

/// Two values of one bone: translate (x, y offsets from setup), scale (multipliers of setup) or shear
/// (offsets from setup), by `property` = X, ScaleX or ShearX. Frames: time, x, y.
class BoneTimeline2 : public CurveTimeline {
  public:
    BoneTimeline2(Property property, std::size_t frameCount, int boneIndex);

    void setFrame(std::size_t frame, float time, float x, float y);
    int boneIndex() const { return boneIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    Property property_;
    int boneIndex_;
};

} // namespace spine
