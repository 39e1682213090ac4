#pragma once

#include "spine/Attachment.h"

#include <vector>

namespace spine {

class Slot;

/// An attachment made of vertices that are either in the slot bone's space (unweighted) or weighted over
/// several bones.
class VertexAttachment : public Attachment {
  public:
    explicit VertexAttachment(std::string name);

    /// Empty = unweighted. Weighted: per vertex its influence count, then that many skeleton bone indices.
    std::vector<int> bones;
    /// Unweighted: x, y per vertex. Weighted: x, y, weight per influence. Skeleton units.
    std::vector<float> vertices;
    /// Number of floats computeWorldVertices writes for all vertices (2 per vertex).
    int worldVerticesLength = 0;
    /// The attachment whose deform/sequence timelines apply to this one (itself, or a linked mesh's parent).
    const VertexAttachment* timelineAttachment() const { return timelineAttachment_; }
    void setTimelineAttachment(const VertexAttachment* a) { timelineAttachment_ = a; }
    /// Unique per attachment (copies get new ids).
    int id() const { return id_; }
    bool isWeighted() const { return !bones.empty(); }
    /// `attachment` as a vertex attachment, or null (by type: timelines ask this every frame).
    static const VertexAttachment* of(const Attachment* attachment) {
        if (!attachment) return nullptr;
        switch (attachment->type()) {
        case AttachmentType::Mesh:
        case AttachmentType::LinkedMesh:
        case AttachmentType::BoundingBox:
        case AttachmentType::Path:
        case AttachmentType::Clipping:
            return static_cast<const VertexAttachment*>(attachment);
        default:
            return nullptr;
        }
    }

    /// World positions of vertices [start, start + count) (counted in floats, i.e. 2 per vertex), using the
    /// slot's deform array when it is non-empty. Writes (x, y) to out[offset], out[offset + stride], ...
    void computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset, int stride = 2) const;
    /// All vertices, tightly packed.
    void computeWorldVertices(const Slot& slot, float* out) const {
        computeWorldVertices(slot, 0, worldVerticesLength, out, 0, 2);
    }

  protected:
    VertexAttachment(const VertexAttachment& other);
    void copyTo(VertexAttachment& other) const;

  private:
    int id_;
    const VertexAttachment* timelineAttachment_;
};

} // namespace spine
