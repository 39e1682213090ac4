/*
 * Duplicates a clipping polygon; the copy points to the same endSlot.
 */
#include "spine/ClippingAttachment.h"

namespace spine {

std::shared_ptr<Attachment> ClippingAttachment::copy() const { return std::make_shared<ClippingAttachment>(*this); }

} // namespace spine
