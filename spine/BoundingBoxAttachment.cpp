/*
 * Duplicates a hit-test polygon through its copy constructor, colour included.
 */
#include "spine/BoundingBoxAttachment.h"

namespace spine {

std::shared_ptr<Attachment> BoundingBoxAttachment::copy() const {
    return std::make_shared<BoundingBoxAttachment>(*this);
}

} // namespace spine
