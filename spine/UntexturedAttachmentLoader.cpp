/*
 * Builds attachments from the name alone, ignoring the skin, path, sequence and error string.
 */
#include "spine/UntexturedAttachmentLoader.h"

#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"

namespace spine {

// Nothing is looked up, so an unknown path is no failure: the result is non-null and the error
// string stays untouched.
std::shared_ptr<RegionAttachment> UntexturedAttachmentLoader::newRegionAttachment(Skin&, const std::string& name,
                                                                                  const std::string&, Sequence*,
                                                                                  std::string*) {
    return std::make_shared<RegionAttachment>(name);
}

// Only the name is set here; the caller has to fill in the mesh's geometry.
std::shared_ptr<MeshAttachment> UntexturedAttachmentLoader::newMeshAttachment(Skin&, const std::string& name,
                                                                              const std::string&, Sequence*,
                                                                              std::string*) {
    return std::make_shared<MeshAttachment>(name);
}

} // namespace spine
