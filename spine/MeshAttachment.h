#pragma once

#include "spine/Color.h"
#include "spine/Sequence.h"
#include "spine/VertexAttachment.h"

#include <cstdint>
#include <memory>

namespace spine {

struct AtlasRegion;

/// A textured triangle mesh, weighted or not. A linked mesh shares its parent's geometry and has its own
/// region, colour and size.
class MeshAttachment : public VertexAttachment {
  public:
    explicit MeshAttachment(std::string name) : VertexAttachment(std::move(name)) {}

    AttachmentType type() const override { return AttachmentType::Mesh; }
    /// A linked copy (same geometry, same parent) — what copySkin uses.
    std::shared_ptr<Attachment> copy() const override;
    /// A new mesh linked to this one: shares geometry and uses this mesh's timelines.
    std::shared_ptr<MeshAttachment> newLinkedMesh() const;

    std::string path;
    Color color;
    AtlasRegion* region = nullptr;
    std::unique_ptr<Sequence> sequence;
    /// UVs relative to the original image, 2 per vertex.
    std::vector<float> regionUVs;
    std::vector<uint16_t> triangles;
    int hullLength = 0; ///< Number of hull vertices (the first ones).
    std::vector<uint16_t> edges;
    float width = 0, height = 0; ///< Editor size; informational.

    /// The mesh this one is linked to, or null.
    const MeshAttachment* parentMesh() const { return parentMesh_; }
    /// Shares the parent's geometry (bones, vertices, UVs, triangles, hull, edges).
    void setParentMesh(const MeshAttachment* parent);

    /// Texture UVs, 2 per vertex, computed by updateRegion().
    const std::vector<float>& uvs() const { return uvs_; }
    /// Maps regionUVs through `region` (rotation and trim included).
    void updateRegion();
    /// Selects the slot's sequence frame (when there is a sequence) and refreshes UVs if it changed.
    void applySequence(const Slot& slot);

  private:
    const MeshAttachment* parentMesh_ = nullptr;
    std::vector<float> uvs_;
    AtlasRegion* uvRegion_ = nullptr;
};

} // namespace spine
