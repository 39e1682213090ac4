/*
 * Creates region and mesh attachments whose textures are looked up by name in the atlas, with both
 * public methods sharing one template that fails with null and a message when a region is missing.
 */
#include "spine/AtlasAttachmentLoader.h"

#include "spine/Atlas.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"

namespace spine {

// Fills the sequence's existing slots, so `regions` must already have its frame count; an empty
// one succeeds at once. On failure, frames before the missing one stay assigned.
bool AtlasAttachmentLoader::loadSequence(Sequence& sequence, const std::string& path, std::string* error) const {
    for (size_t i = 0; i < sequence.regions.size(); ++i) {
        std::string name = sequence.getPath(path, static_cast<int>(i));
        AtlasRegion* region = atlas_.findRegion(name);
        if (!region) {
            if (error) *error = "atlas has no region '" + name + "' (sequence frame " + std::to_string(i) + ")";
            return false;
        }
        sequence.regions[i] = region;
    }
    return true;
}

// With a sequence, the regions go into the caller's sequence and the attachment's own `region` is
// not set here; without one, `path` must name a region. The atlas owns these regions, so it must
// outlive whatever points to them.
template <class T>
std::shared_ptr<T> AtlasAttachmentLoader::newTextured(const std::string& name, const std::string& path,
                                                      Sequence* sequence, std::string* error) const {
    auto attachment = std::make_shared<T>(name);
    if (sequence) {
        if (!loadSequence(*sequence, path, error)) return nullptr;
    } else {
        attachment->region = atlas_.findRegion(path);
        if (!attachment->region) {
            if (error) *error = "atlas has no region '" + path + "'";
            return nullptr;
        }
    }
    return attachment;
}

std::shared_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(Skin&, const std::string& name,
                                                                             const std::string& path,
                                                                             Sequence* sequence, std::string* error) {
    return newTextured<RegionAttachment>(name, path, sequence, error);
}

std::shared_ptr<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(Skin&, const std::string& name,
                                                                         const std::string& path, Sequence* sequence,
                                                                         std::string* error) {
    return newTextured<MeshAttachment>(name, path, sequence, error);
}

} // namespace spine
