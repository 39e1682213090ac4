#include "spine/SkeletonRenderer.h"

#include "spine/AtlasPage.h"
#include "spine/AtlasRegion.h"
#include "spine/Bone.h"
#include "spine/ClippingAttachment.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"

#include <algorithm>
#include <limits>

namespace spine {

namespace {
const uint16_t kQuadTriangles[] = {0, 1, 2, 2, 3, 0};
}

DrawBatch& SkeletonRenderer::batchFor(void* texture, BlendMode blend, bool pma) {
    if (used_ > 0) {
        DrawBatch& last = batches_[used_ - 1];
        if (last.texture == texture && last.blendMode == blend && last.pma == pma) return last;
    }
    if (used_ == batches_.size()) batches_.emplace_back();
    DrawBatch& batch = batches_[used_++];
    batch.texture = texture;
    batch.blendMode = blend;
    batch.pma = pma;
    batch.positions.clear();
    batch.uvs.clear();
    batch.colors.clear();
    batch.darkColors.clear();
    batch.indices.clear();
    return batch;
}

const std::vector<DrawBatch>& SkeletonRenderer::render(const Skeleton& skeleton) {
    used_ = 0;
    for (Slot* slot : skeleton.drawOrder()) {
        Attachment* attachment = slot->attachment();
        if (!attachment || !slot->bone().isActive()) {
            clipper_.clipEnd(*slot);
            continue;
        }
        if (attachment->type() == AttachmentType::Clipping) {
            clipper_.clipStart(*slot, *static_cast<ClippingAttachment*>(attachment));
            continue;
        }
        const float* uvs = nullptr;
        const uint16_t* triangles = nullptr;
        size_t floatCount = 0, indexCount = 0;
        Color attachmentColor;
        AtlasRegion* region = nullptr;
        if (attachment->type() == AttachmentType::Region) {
            auto* quad = static_cast<RegionAttachment*>(attachment);
            world_.resize(8);
            quad->computeWorldVertices(*slot, world_.data());
            uvs = quad->uvs();
            triangles = kQuadTriangles;
            floatCount = 8;
            indexCount = 6;
            attachmentColor = quad->color;
            region = quad->region;
        } else if (attachment->type() == AttachmentType::Mesh) {
            auto* mesh = static_cast<MeshAttachment*>(attachment);
            mesh->applySequence(*slot);
            floatCount = static_cast<size_t>(mesh->worldVerticesLength);
            world_.resize(floatCount);
            mesh->computeWorldVertices(*slot, world_.data());
            // Meshes built in code bypass the loader's checks: never index past the vertices.
            size_t meshVertices = floatCount / 2;
            bool indicesFit = std::all_of(mesh->triangles.begin(), mesh->triangles.end(),
                                          [&](uint16_t i) { return i < meshVertices; });
            if (mesh->uvs().size() < floatCount || !indicesFit) {
                clipper_.clipEnd(*slot);
                continue;
            }
            uvs = mesh->uvs().data();
            triangles = mesh->triangles.data();
            indexCount = mesh->triangles.size();
            attachmentColor = mesh->color;
            region = mesh->region;
        } else {
            clipper_.clipEnd(*slot);
            continue;
        }

        const Color& sk = skeleton.color;
        const Color& sl = slot->color;
        float a = sk.a * sl.a * attachmentColor.a;
        if (a == 0 || sl.a == 0) {
            clipper_.clipEnd(*slot);
            continue;
        }
        const float* positions = world_.data();
        if (clipper_.isClipping()) {
            clipper_.clipTriangles(world_.data(), floatCount, triangles, indexCount, uvs);
            positions = clipper_.clippedVertices().data();
            uvs = clipper_.clippedUVs().data();
            triangles = clipper_.clippedTriangles().data();
            floatCount = clipper_.clippedVertices().size();
            indexCount = clipper_.clippedTriangles().size();
            if (indexCount == 0) {
                clipper_.clipEnd(*slot);
                continue;
            }
        }

        AtlasPage* page = region ? region->page : nullptr;
        bool pma = page && page->pma;
        DrawBatch* batch = &batchFor(page ? page->rendererObject : nullptr, slot->data().blendMode, pma);
        size_t vertexCount = floatCount / 2;
        // 16-bit indices: a batch that would overflow starts a fresh one.
        if (batch->vertexCount() + vertexCount > std::numeric_limits<uint16_t>::max() &&
            batch->vertexCount() > 0) {
            if (used_ == batches_.size()) batches_.emplace_back();
            DrawBatch& fresh = batches_[used_++];
            fresh = DrawBatch{};
            fresh.texture = batch->texture;
            fresh.blendMode = batch->blendMode;
            fresh.pma = pma;
            batch = &fresh;
        }
        float r = sk.r * sl.r * attachmentColor.r, g = sk.g * sl.g * attachmentColor.g,
              b = sk.b * sl.b * attachmentColor.b;
        if (pma) r *= a, g *= a, b *= a;
        float dr = 0, dg = 0, db = 0;
        if (slot->hasDarkColor()) dr = slot->darkColor.r, dg = slot->darkColor.g, db = slot->darkColor.b;

        auto base = static_cast<uint16_t>(batch->vertexCount());
        batch->positions.insert(batch->positions.end(), positions, positions + vertexCount * 2);
        batch->uvs.insert(batch->uvs.end(), uvs, uvs + vertexCount * 2);
        for (size_t i = 0; i < vertexCount; ++i) {
            batch->colors.insert(batch->colors.end(), {r, g, b, a});
            batch->darkColors.insert(batch->darkColors.end(), {dr, dg, db, 1.f});
        }
        for (size_t i = 0; i < indexCount; ++i)
            batch->indices.push_back(static_cast<uint16_t>(base + triangles[i]));
        clipper_.clipEnd(*slot);
    }
    clipper_.clipEnd();
    batches_.resize(used_);
    return batches_;
}

} // namespace spine
