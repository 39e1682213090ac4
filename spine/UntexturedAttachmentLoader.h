#pragma once

#include "spine/AttachmentLoader.h"

namespace spine {

/// Creates region and mesh attachments without atlas regions (whole-texture UVs), so skeleton data can be
/// loaded and posed without its atlas: inspection tools, bounds and hit tests, fuzzing.
class UntexturedAttachmentLoader : public AttachmentLoader {
  public:
    std::shared_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name, const std::string& path,
                                                          Sequence* sequence, std::string* error) override;
    std::shared_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name, const std::string& path,
                                                      Sequence* sequence, std::string* error) override;
};

} // namespace spine
