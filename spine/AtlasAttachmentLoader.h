#pragma once

#include "spine/AttachmentLoader.h"

namespace spine {

class Atlas;

/// Binds region and mesh attachments to regions of an atlas (by their path; sequences by path + frame
/// number). A missing region fails the load. The atlas must outlive the loaded SkeletonData.
class AtlasAttachmentLoader : public AttachmentLoader {
  public:
    explicit AtlasAttachmentLoader(const Atlas& atlas) : atlas_(atlas) {}

    std::shared_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name, const std::string& path,
                                                          Sequence* sequence, std::string* error) override;
    std::shared_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name, const std::string& path,
                                                      Sequence* sequence, std::string* error) override;

  private:
    template <class T>
    std::shared_ptr<T> newTextured(const std::string& name, const std::string& path, Sequence* sequence,
                                   std::string* error) const;
    bool loadSequence(Sequence& sequence, const std::string& path, std::string* error) const;
    const Atlas& atlas_;
};

} // namespace spine
