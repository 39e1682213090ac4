/*
 * Blends keyed vertex arrays into the slot's deform array. The base class holds just the key times
 * and curve types, while the shapes sit in vertices_ under the same key index. An empty deform
 * array stands for the undeformed setup shape, so apply clears it to return there. Weighted keys
 * are offsets with a setup of 0; unweighted keys are positions measured against the attachment's
 * vertices.
 */
#include "spine/DeformTimeline.h"

#include "spine/Skeleton.h"
#include "spine/VertexAttachment.h"

namespace spine {

DeformTimeline::DeformTimeline(std::size_t frameCount, int slotIndex, const VertexAttachment& attachment)
    : CurveTimeline(
          Kind::Other, frameCount, 1,
          {makePropertyId(Property::Deform, static_cast<uint32_t>(slotIndex), static_cast<uint64_t>(attachment.id()))}),
      slotIndex_(slotIndex), attachment_(&attachment), vertices_(frameCount) {}

void DeformTimeline::setFrame(std::size_t frame, float time, std::vector<float> vertices) {
    frames_[frame] = time;
    vertices_[frame] = std::move(vertices);
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                           MixBlend blend, MixDirection) const {
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(slotIndex_)];
    if (!slot.bone().isActive()) return;
    const VertexAttachment* shown = VertexAttachment::of(slot.attachment());
    if (!shown || shown->timelineAttachment() != attachment_) return;

    std::vector<float>& deform = slot.deform;
    if (deform.empty()) blend = MixBlend::Setup; // nothing to blend from
    // The first key sets the length for all, so every key needs at least this many floats.
    const std::size_t count = vertices_[0].size();
    const bool weighted = attachment_->isWeighted();
    const std::vector<float>& setup = attachment_->vertices;

    if (time < frames_[0]) {
        if (blend == MixBlend::Setup) {
            deform.clear();
        } else if (blend == MixBlend::First) {
            // A full fade ends on the setup shape, which the empty array already expresses.
            if (alpha == 1) {
                deform.clear();
                return;
            }
            deform.resize(count);
            // Partial fade toward setup: current 12, setup 10, alpha 0.25 gives 11.5. Replace and
            // Add leave the array as it is before the first key.
            for (std::size_t i = 0; i < count; ++i) deform[i] += ((weighted ? 0 : setup[i]) - deform[i]) * alpha;
        }
        return;
    }

    deform.resize(count);
    // Target shape: the last key, or the interpolation between the bracketing keys.
    const std::vector<float>* a;
    const std::vector<float>* b = nullptr;
    float t = 0;
    // The last key has no successor, so it is handled before vertices_[frame + 1] is read; `b`
    // stays null and target() returns the key unchanged.
    if (time >= frames_.back()) {
        a = &vertices_.back();
    } else {
        // One entry per key makes the float index from search() the key index too.
        const std::size_t frame = search(time);
        t = percent(frame, time);
        a = &vertices_[frame];
        b = &vertices_[frame + 1];
    }
    auto target = [&](std::size_t i) { return b ? (*a)[i] + ((*b)[i] - (*a)[i]) * t : (*a)[i]; };

    if (alpha == 1) {
        if (blend == MixBlend::Add) {
            // Add needs a difference: an unweighted key of 13 over a setup of 10 adds 3, while a
            // weighted key of 3 is added directly.
            for (std::size_t i = 0; i < count; ++i) deform[i] += target(i) - (weighted ? 0 : setup[i]);
        } else {
            for (std::size_t i = 0; i < count; ++i) deform[i] = target(i);
        }
        return;
    }
    switch (blend) {
    case MixBlend::Setup:
        for (std::size_t i = 0; i < count; ++i) {
            const float s = weighted ? 0 : setup[i];
            // Ignores the old contents, which matters when the array was empty and resize has just
            // filled it with zeros.
            deform[i] = s + (target(i) - s) * alpha;
        }
        break;
    case MixBlend::First:
    case MixBlend::Replace:
        for (std::size_t i = 0; i < count; ++i) deform[i] += (target(i) - deform[i]) * alpha;
        break;
    case MixBlend::Add:
        for (std::size_t i = 0; i < count; ++i) deform[i] += (target(i) - (weighted ? 0 : setup[i])) * alpha;
        break;
    }
}

} // namespace spine
