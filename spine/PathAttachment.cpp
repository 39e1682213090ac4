/*
 * Duplicates a path attachment by calling its copy constructor.
 */
#include "spine/PathAttachment.h"

namespace spine {

std::shared_ptr<Attachment> PathAttachment::copy() const { return std::make_shared<PathAttachment>(*this); }

} // namespace spine
