#pragma once

#include "spine/Color.h"
#include "spine/VertexAttachment.h"

namespace spine {

struct SlotData;

/// A polygon (possibly concave) that clips every slot drawn after its own, up to and including `endSlot`
/// (null: to the end of the draw order).
class ClippingAttachment : public VertexAttachment {
  public:
    using VertexAttachment::VertexAttachment;
    AttachmentType type() const override { return AttachmentType::Clipping; }
    std::shared_ptr<Attachment> copy() const override;
    SlotData* endSlot = nullptr;
    Color color{0.2275f, 0.2275f, 0.8039f, 1};
};

} // namespace spine
