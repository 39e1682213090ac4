/*
 * Default factories for the attachment kinds that take no atlas path or sequence: each returns a
 * new shared object built from the name alone and ignores the skin. A subclass has to supply the
 * region and mesh factories, which are pure virtual.
 */
#include "spine/AttachmentLoader.h"

#include "spine/BoundingBoxAttachment.h"
#include "spine/ClippingAttachment.h"
#include "spine/PathAttachment.h"
#include "spine/PointAttachment.h"

namespace spine {

std::shared_ptr<BoundingBoxAttachment> AttachmentLoader::newBoundingBoxAttachment(Skin&, const std::string& name) {
    return std::make_shared<BoundingBoxAttachment>(name);
}

std::shared_ptr<PathAttachment> AttachmentLoader::newPathAttachment(Skin&, const std::string& name) {
    return std::make_shared<PathAttachment>(name);
}

std::shared_ptr<PointAttachment> AttachmentLoader::newPointAttachment(Skin&, const std::string& name) {
    return std::make_shared<PointAttachment>(name);
}

std::shared_ptr<ClippingAttachment> AttachmentLoader::newClippingAttachment(Skin&, const std::string& name) {
    return std::make_shared<ClippingAttachment>(name);
}

} // namespace spine
