#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

class VertexAttachment;

/// Reshapes a mesh-like attachment. Each key holds a full vertex array: absolute local positions for
/// unweighted attachments, per-influence offsets for weighted ones. Applies while the slot shows an
/// attachment whose timeline attachment is `attachment` (the mesh itself or a linked mesh of it).
class DeformTimeline : public CurveTimeline {
  public:
    /// `attachment` is kept by pointer; it must outlive the timeline (both belong to the SkeletonData).
    DeformTimeline(std::size_t frameCount, int slotIndex, const VertexAttachment& attachment);

    void setFrame(std::size_t frame, float time, std::vector<float> vertices);
    int slotIndex() const { return slotIndex_; }
    const VertexAttachment& attachment() const { return *attachment_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    int slotIndex_;
    const VertexAttachment* attachment_;
    std::vector<std::vector<float>> vertices_;
};

} // namespace spine
