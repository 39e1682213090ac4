#pragma once

#include "spine/Timeline.h"

#include <string>

namespace spine {

/// Switches a slot's attachment at each key (stepped). Keys hold skin keys; empty = no attachment.
class AttachmentTimeline : public Timeline {
  public:
    AttachmentTimeline(std::size_t frameCount, int slotIndex);

    void setFrame(std::size_t frame, float time, std::string attachmentKey);
    int slotIndex() const { return slotIndex_; }
    const std::string& attachmentKey(std::size_t frame) const { return keys_[frame]; }

    /// Direction out with blend setup restores the setup attachment; other out cases do nothing.
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    int slotIndex_;
    std::vector<std::string> keys_;
};

} // namespace spine
