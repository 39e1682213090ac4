#pragma once

#include "spine/Timeline.h"

namespace spine {

/// Replaces the skeleton's draw order at each key (stepped).
class DrawOrderTimeline : public Timeline {
  public:
    DrawOrderTimeline(std::size_t frameCount, std::size_t slotCount);

    /// `drawOrder`: slot indices back to front (every slot once); empty = the setup order.
    void setFrame(std::size_t frame, float time, std::vector<int> drawOrder);
    const std::vector<int>& drawOrder(std::size_t frame) const { return orders_[frame]; }

    /// Direction out restores the setup order only for blend setup.
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    std::vector<std::vector<int>> orders_;
};

} // namespace spine
