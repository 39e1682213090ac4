#include "spine/SequenceTimeline.h"

#include "spine/Sequence.h"
#include "spine/Skeleton.h"
#include "spine/VertexAttachment.h"

#include <algorithm>

namespace spine {

SequenceTimeline::SequenceTimeline(std::size_t frameCount, int slotIndex, const Attachment& attachment,
                                   const Sequence& sequence)
    : Timeline(Kind::Other, frameCount, 3,
               {makePropertyId(Property::Sequence, static_cast<uint32_t>(slotIndex),
                               static_cast<uint64_t>(sequence.id()))}),
      slotIndex_(slotIndex), attachment_(&attachment), sequence_(&sequence) {}

void SequenceTimeline::setFrame(std::size_t frame, float time, SequenceMode mode, int index, float delay) {
    frames_[frame * 3] = time;
    frames_[frame * 3 + 1] = static_cast<float>(static_cast<int>(mode) | (index << 4));
    frames_[frame * 3 + 2] = delay;
}

void SequenceTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float,
                             MixBlend blend, MixDirection direction) const {
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(slotIndex_)];
    if (!slot.bone().isActive()) return;
    const Attachment* shown = slot.attachment();
    if (shown != attachment_) {
        const auto* vertex = dynamic_cast<const VertexAttachment*>(shown);
        if (!vertex || vertex->timelineAttachment() != attachment_) return;
    }
    if (direction == MixDirection::Out) {
        if (blend == MixBlend::Setup) slot.sequenceIndex = -1;
        return;
    }
    if (time < frames_[0]) {
        if (blend == MixBlend::Setup || blend == MixBlend::First) slot.sequenceIndex = -1;
        return;
    }
    const std::size_t i = search(time);
    const float before = frames_[i];
    const int modeAndIndex = static_cast<int>(frames_[i + 1]);
    const float delay = frames_[i + 2];
    int index = modeAndIndex >> 4;
    const int count = static_cast<int>(sequence_->regions.size());
    const auto mode = static_cast<SequenceMode>(modeAndIndex & 0xf);
    if (mode != SequenceMode::Hold && delay > 0 && count > 0) {
        index += static_cast<int>((time - before) / delay + 0.0001f);
        const int period = count * 2 - 2; // pingpong: forward then back without repeating the ends
        switch (mode) {
        case SequenceMode::Once: index = std::min(count - 1, index); break;
        case SequenceMode::Loop: index %= count; break;
        case SequenceMode::Pingpong:
            index = period == 0 ? 0 : index % period;
            if (index >= count) index = period - index;
            break;
        case SequenceMode::OnceReverse: index = std::max(count - 1 - index, 0); break;
        case SequenceMode::LoopReverse: index = count - 1 - (index % count); break;
        case SequenceMode::PingpongReverse:
            index = period == 0 ? 0 : (index + count - 1) % period;
            if (index >= count) index = period - index;
            break;
        default: break;
        }
    }
    slot.sequenceIndex = index;
}

} // namespace spine
