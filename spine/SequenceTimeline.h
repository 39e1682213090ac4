#pragma once

#include "spine/Enums.h"
#include "spine/Timeline.h"

namespace spine {

class Attachment;
class Sequence;

/// Chooses the frame of a region or mesh attachment's image sequence. Frames: time, mode, index, delay
/// (seconds per image).
class SequenceTimeline : public Timeline {
  public:
    /// `attachment` (a region or mesh with `sequence`) must outlive the timeline.
    SequenceTimeline(std::size_t frameCount, int slotIndex, const Attachment& attachment, const Sequence& sequence);

    void setFrame(std::size_t frame, float time, SequenceMode mode, int index, float delay);
    int slotIndex() const { return slotIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    static constexpr std::size_t Entries = 4;
    static constexpr int MaxIndex = 1 << 24;

    int slotIndex_;
    const Attachment* attachment_;
    const Sequence* sequence_;
};

} // namespace spine
