#pragma once

#include <memory>
#include <string>

namespace spine {

class BoundingBoxAttachment;
class ClippingAttachment;
class MeshAttachment;
class PathAttachment;
class PointAttachment;
class RegionAttachment;
class Sequence;
class Skin;

/// Creates attachments for SkeletonJson and binds regions to them. Return null with `error` set to fail
/// the whole load (the loader adds the skin, slot and attachment to the message). `sequence`, when not
/// null, is the attachment's frame list: fill its regions instead of the attachment's region.
class AttachmentLoader {
  public:
    virtual ~AttachmentLoader() = default;
    virtual std::shared_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name,
                                                                  const std::string& path, Sequence* sequence,
                                                                  std::string* error) = 0;
    virtual std::shared_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name,
                                                              const std::string& path, Sequence* sequence,
                                                              std::string* error) = 0;
    virtual std::shared_ptr<BoundingBoxAttachment> newBoundingBoxAttachment(Skin& skin, const std::string& name);
    virtual std::shared_ptr<PathAttachment> newPathAttachment(Skin& skin, const std::string& name);
    virtual std::shared_ptr<PointAttachment> newPointAttachment(Skin& skin, const std::string& name);
    virtual std::shared_ptr<ClippingAttachment> newClippingAttachment(Skin& skin, const std::string& name);
};

} // namespace spine
