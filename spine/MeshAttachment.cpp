/*
 * Builds linked meshes and maps a mesh's UVs from its original image onto the atlas page. Geometry
 * comes from a parent mesh through setParentMesh, and updateRegion then derives uvs_ from
 * regionUVs and the current region. applySequence repeats that mapping when a slot shows another
 * frame.
 */
#include "spine/MeshAttachment.h"

#include "spine/AtlasRegion.h"
#include "spine/Slot.h"

namespace spine {

std::shared_ptr<Attachment> MeshAttachment::copy() const { return newLinkedMesh(); }

std::shared_ptr<MeshAttachment> MeshAttachment::newLinkedMesh() const {
    auto mesh = std::make_shared<MeshAttachment>(name());
    mesh->path = path;
    mesh->color = color;
    mesh->region = region;
    if (sequence) mesh->sequence = sequence->copy();
    mesh->setTimelineAttachment(timelineAttachment());
    // A copy of a linked mesh links to the same parent, not to the copy's source, so links made
    // here do not form chains.
    mesh->setParentMesh(parentMesh_ ? parentMesh_ : this);
    // Has to follow setParentMesh, which supplies the regionUVs that are mapped here.
    mesh->updateRegion();
    return mesh;
}

// The UV, triangle and edge lists are copied, so later edits to the parent need another call. Null
// removes the link but keeps the current geometry.
void MeshAttachment::setParentMesh(const MeshAttachment* parent) {
    parentMesh_ = parent;
    if (!parent) return;
    bones = parent->bones;
    vertices = parent->vertices;
    worldVerticesLength = parent->worldVerticesLength;
    regionUVs = parent->regionUVs;
    triangles = parent->triangles;
    hullLength = parent->hullLength;
    edges = parent->edges;
    width = parent->width;
    height = parent->height;
}

void MeshAttachment::updateRegion() {
    // Remembered so that applySequence can tell whether uvs_ already belong to a frame.
    uvRegion_ = region;
    size_t n = regionUVs.size();
    uvs_.resize(n);
    if (!region) {
        uvs_ = regionUVs;
        return;
    }
    float u = region->u, v = region->v;
    float uvWidth = 0, uvHeight = 0;
    float rw = static_cast<float>(region->width), rh = static_cast<float>(region->height);
    float ow = static_cast<float>(region->originalWidth), oh = static_cast<float>(region->originalHeight);
    switch (region->degrees) {
    case 90: {
        // The image lies on its side here, so its height runs along u. A height of 50 over a u
        // span of 0.1 means a page 500 wide.
        float textureWidth = rh / (region->u2 - region->u);
        float textureHeight = rw / (region->v2 - region->v);
        u -= (oh - region->offsetY - rh) / textureWidth;
        v -= (ow - region->offsetX - rw) / textureHeight;
        uvWidth = oh / textureWidth;
        uvHeight = ow / textureHeight;
        for (size_t i = 0; i + 1 < n; i += 2) {
            uvs_[i] = u + regionUVs[i + 1] * uvWidth;
            uvs_[i + 1] = v + (1 - regionUVs[i]) * uvHeight;
        }
        return;
    }
    case 180: {
        float textureWidth = rw / (region->u2 - region->u);
        float textureHeight = rh / (region->v2 - region->v);
        u -= (ow - region->offsetX - rw) / textureWidth;
        v -= region->offsetY / textureHeight;
        uvWidth = ow / textureWidth;
        uvHeight = oh / textureHeight;
        for (size_t i = 0; i + 1 < n; i += 2) {
            uvs_[i] = u + (1 - regionUVs[i]) * uvWidth;
            uvs_[i + 1] = v + (1 - regionUVs[i + 1]) * uvHeight;
        }
        return;
    }
    case 270: {
        float textureHeight = rh / (region->v2 - region->v);
        float textureWidth = rw / (region->u2 - region->u);
        u -= region->offsetY / textureWidth;
        v -= region->offsetX / textureHeight;
        uvWidth = oh / textureWidth;
        uvHeight = ow / textureHeight;
        for (size_t i = 0; i + 1 < n; i += 2) {
            uvs_[i] = u + (1 - regionUVs[i + 1]) * uvWidth;
            uvs_[i + 1] = v + regionUVs[i] * uvHeight;
        }
        return;
    }
    default: {
        float textureWidth = rw / (region->u2 - region->u);
        float textureHeight = rh / (region->v2 - region->v);
        // Moves the origin from the trimmed region to the full image. With width 80, u from 0.1 to
        // 0.5, offsetX 10 and original width 100, the page is 200 wide, u becomes 0.05 and uvWidth
        // 0.5. A region U of 0.1 then maps to 0.1, the trimmed left edge.
        u -= region->offsetX / textureWidth;
        v -= (oh - region->offsetY - rh) / textureHeight;
        uvWidth = ow / textureWidth;
        uvHeight = oh / textureHeight;
        for (size_t i = 0; i + 1 < n; i += 2) {
            uvs_[i] = u + regionUVs[i] * uvWidth;
            uvs_[i + 1] = v + regionUVs[i + 1] * uvHeight;
        }
    }
    }
}

void MeshAttachment::applySequence(const Slot& slot) {
    if (!sequence || sequence->regions.empty()) return;
    AtlasRegion* frame = sequence->regions[sequence->resolveIndex(slot)];
    // The size test also catches regionUVs that changed length since the last mapping.
    if (frame != uvRegion_ || uvs_.size() != regionUVs.size()) {
        region = frame;
        updateRegion();
    }
}

} // namespace spine
