#pragma once

#include "spine/Attachment.h"
#include "spine/Color.h"
#include "spine/Sequence.h"

#include <memory>

namespace spine {

struct AtlasRegion;
class Bone;
class Slot;

/// A textured quad placed in the slot bone's space. Corner order everywhere is BR, BL, UL, UR.
class RegionAttachment : public Attachment {
  public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name)) {}

    AttachmentType type() const override { return AttachmentType::Region; }
    std::shared_ptr<Attachment> copy() const override;

    std::string path; ///< Atlas region name.
    /// Centre offset, rotation (degrees), scale and original-image size, in bone space / skeleton units.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    Color color;
    /// Null until the loader assigns one; a region with a sequence takes its region per frame.
    AtlasRegion* region = nullptr;
    std::unique_ptr<Sequence> sequence;

    /// Recomputes the local corners and UVs from `region`; call after changing the fields above.
    void updateRegion();
    /// Local corners (x, y) × 4 and UVs × 4, BR, BL, UL, UR.
    const float* offsets() const { return offset_; }
    const float* uvs() const { return uvs_; }

    /// World corners through the slot's bone; with a sequence the slot's frame is selected first.
    /// Writes 4 (x, y) pairs at out[offset], out[offset + stride], ...
    void computeWorldVertices(const Slot& slot, float* out, int offset = 0, int stride = 2);
    /// World corners through a bone, using the current region.
    void computeWorldVertices(const Bone& bone, float* out, int offset = 0, int stride = 2) const;

  private:
    float offset_[8] = {};
    float uvs_[8] = {};
    AtlasRegion* uvRegion_ = nullptr; // region the offsets/uvs were computed from
};

} // namespace spine
