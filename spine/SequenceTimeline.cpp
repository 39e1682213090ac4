/*
 * Animates which image of a sequence a slot shows. Each key is four floats in frames_; apply finds
 * the key in force, adds the images elapsed since it, folds the sum into the frame range according
 * to the mode and writes slot.sequenceIndex. Sequence::resolveIndex later turns that index into a
 * frame, with -1 selecting the setup frame.
 */
#include "spine/SequenceTimeline.h"

#include "spine/Sequence.h"
#include "spine/Skeleton.h"
#include "spine/VertexAttachment.h"

#include <algorithm>

namespace spine {

SequenceTimeline::SequenceTimeline(std::size_t frameCount, int slotIndex, const Attachment& attachment,
                                   const Sequence& sequence)
    : Timeline(
          Kind::Other, frameCount, Entries,
          {makePropertyId(Property::Sequence, static_cast<uint32_t>(slotIndex), static_cast<uint64_t>(sequence.id()))}),
      slotIndex_(slotIndex), attachment_(&attachment), sequence_(&sequence) {}

void SequenceTimeline::setFrame(std::size_t frame, float time, SequenceMode mode, int index, float delay) {
    float* f = &frames_[frame * Entries];
    f[0] = time;
    f[1] = static_cast<float>(static_cast<int>(mode));
    // Kept within what a float holds exactly, so reading it back as an int is safe.
    f[2] = static_cast<float>(std::clamp(index, -MaxIndex, MaxIndex));
    f[3] = delay;
}

void SequenceTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                             MixDirection direction) const {
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(slotIndex_)];
    if (!slot.bone().isActive()) return;
    const Attachment* shown = slot.attachment();
    // The index is written only while the slot shows this timeline's attachment, or a vertex
    // attachment that names it as its timelineAttachment.
    if (shown != attachment_) {
        const VertexAttachment* vertex = VertexAttachment::of(shown);
        if (!vertex || vertex->timelineAttachment() != attachment_) return;
    }
    if (direction == MixDirection::Out) {
        if (blend == MixBlend::Setup) slot.sequenceIndex = -1;
        return;
    }
    // Before the first key, Setup and First blends fall back to the setup frame; other blends keep
    // the slot's current index.
    if (time < frames_[0]) {
        if (blend == MixBlend::Setup || blend == MixBlend::First) slot.sequenceIndex = -1;
        return;
    }
    const std::size_t i = search(time);
    const float before = frames_[i];
    const auto mode = static_cast<SequenceMode>(static_cast<int>(frames_[i + 1]));
    int index = static_cast<int>(frames_[i + 2]);
    const float delay = frames_[i + 3];
    const int count = static_cast<int>(sequence_->regions.size());
    if (mode != SequenceMode::Hold && delay > 0 && count > 0) {
        // Images elapsed since the key; capped so a tiny delay cannot overflow the int.
        const float elapsed = std::min((time - before) / delay + 0.0001f, static_cast<float>(MaxIndex));
        // The 0.0001 added above keeps rounding from losing an image: a quotient of 2.99999 still
        // counts as 3.
        index += static_cast<int>(elapsed);
        const int period = count * 2 - 2; // pingpong: forward then back without repeating the ends
        switch (mode) {
        case SequenceMode::Once:
            index = std::min(count - 1, index);
            break;
        case SequenceMode::Loop:
            index %= count;
            break;
        case SequenceMode::Pingpong:
            // A single image gives period 0, which must not reach the modulo. With 4 images the
            // period is 6, so index 4 folds back to 2 and 5 to 1.
            index = period == 0 ? 0 : index % period;
            if (index >= count) index = period - index;
            break;
        case SequenceMode::OnceReverse:
            index = std::max(count - 1 - index, 0);
            break;
        case SequenceMode::LoopReverse:
            index = count - 1 - (index % count);
            break;
        case SequenceMode::PingpongReverse:
            // Starts at the last image: 4 images from key index 0 show 3, 2, 1, 0, 1 and so on.
            index = period == 0 ? 0 : (index + count - 1) % period;
            if (index >= count) index = period - index;
            break;
        default:
            break;
        }
    }
    // Hold, or a delay of zero, stores the key's index unchanged; resolveIndex does the clamping.
    slot.sequenceIndex = index;
}

} // namespace spine
