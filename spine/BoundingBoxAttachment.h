#pragma once

#include "spine/Color.h"
#include "spine/VertexAttachment.h"

namespace spine {

/// A polygon used for hit tests; never drawn.
class BoundingBoxAttachment : public VertexAttachment {
  public:
    using VertexAttachment::VertexAttachment;
    AttachmentType type() const override { return AttachmentType::BoundingBox; }
    std::shared_ptr<Attachment> copy() const override;
    Color color{0.38f, 0.94f, 0, 1};
};

} // namespace spine
