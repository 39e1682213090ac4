#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

/// One value of one bone: rotate, translatex/y, scalex/y or shearx/y (by `property`). Rotate, translate
/// and shear values are offsets from the setup pose; scale values multiply the setup scale.
class BoneTimeline1 : public CurveTimeline {
  public:
    /// `property` is one of Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY.
    BoneTimeline1(Property property, std::size_t frameCount, int boneIndex);

    void setFrame(std::size_t frame, float time, float value);
    int boneIndex() const { return boneIndex_; }
    Property property() const { return property_; }
    /// The keyed value at `time` (clamped to the first/last key).
    float valueAt(float time) const { return value1(time); }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    Property property_;
    int boneIndex_;
};

} // namespace spine
