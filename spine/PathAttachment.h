#pragma once

#include "spine/Color.h"
#include "spine/VertexAttachment.h"

namespace spine {

/// Cubic bezier control points (3 per segment, plus the end handles of an open path) used by path
/// constraints.
class PathAttachment : public VertexAttachment {
  public:
    using VertexAttachment::VertexAttachment;
    AttachmentType type() const override { return AttachmentType::Path; }
    std::shared_ptr<Attachment> copy() const override;
    /// Cumulative segment lengths, skeleton units.
    std::vector<float> lengths;
    bool closed = false;
    bool constantSpeed = true;
    Color color{1, 0.5f, 0, 1};
};

} // namespace spine
