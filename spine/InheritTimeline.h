#pragma once

#include "spine/Enums.h"
#include "spine/Timeline.h"

namespace spine {

/// Switches a bone's inherit mode at each key (stepped).
class InheritTimeline : public Timeline {
  public:
    InheritTimeline(std::size_t frameCount, int boneIndex);

    void setFrame(std::size_t frame, float time, Inherit inherit);
    int boneIndex() const { return boneIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    int boneIndex_;
};

} // namespace spine
