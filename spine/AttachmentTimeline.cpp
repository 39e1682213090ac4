/*
 * Switches one slot's attachment by time, without blending. setFrame fills two parallel arrays,
 * times and skin keys, and apply picks a key by time and passes it to show, which sets the slot.
 */
#include "spine/AttachmentTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

AttachmentTimeline::AttachmentTimeline(std::size_t frameCount, int slotIndex)
    : Timeline(Kind::Attachment, frameCount, 1,
               {makePropertyId(Property::Attachment, static_cast<uint32_t>(slotIndex))}),
      slotIndex_(slotIndex), keys_(frameCount) {}

void AttachmentTimeline::setFrame(std::size_t frame, float time, std::string attachmentKey) {
    frames_[frame] = time;
    keys_[frame] = std::move(attachmentKey);
}

namespace {
// The key is looked up by slot index on each call, so the timeline holds no attachment pointers.
void show(Skeleton& skeleton, Slot& slot, const std::string& key) {
    slot.setAttachment(key.empty() ? nullptr : skeleton.getAttachment(slot.data().index, key));
}
} // namespace

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                               MixDirection direction) const {
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(slotIndex_)];
    if (!slot.bone().isActive()) return;
    if (direction == MixDirection::Out) {
        if (blend == MixBlend::Setup) show(skeleton, slot, slot.data().attachmentName);
        return;
    }
    // No key is in force yet: Setup and First fall back to the setup attachment, Replace and Add
    // leave the slot as it is.
    if (time < frames_[0]) {
        if (blend == MixBlend::Setup || blend == MixBlend::First) show(skeleton, slot, slot.data().attachmentName);
        return;
    }
    show(skeleton, slot, keys_[search(time)]);
}

} // namespace spine
