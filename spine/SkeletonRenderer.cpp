#include "spine/SkeletonRenderer.h"

#include "spine/AtlasPage.h"
#include "spine/AtlasRegion.h"
#include "spine/Bone.h"
#include "spine/ClippingAttachment.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace spine {

namespace {
const uint16_t kQuadTriangles[] = {0, 1, 2, 2, 3, 0};
}

DrawBatch& SkeletonRenderer::startBatch(void* texture, BlendMode blend, bool pma) {
    if (used_ == batches_.size()) {
        if (spare_.empty()) {
            batches_.emplace_back();
        } else {
            batches_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
    }
    if (fills_.size() < batches_.size()) fills_.resize(batches_.size());
    fills_[used_] = {};
    DrawBatch& batch = batches_[used_++];
    batch.texture = texture;
    batch.blendMode = blend;
    batch.pma = pma;
    return batch;
}

DrawBatch& SkeletonRenderer::batchFor(void* texture, BlendMode blend, bool pma) {
    if (used_ > 0) {
        DrawBatch& last = batches_[used_ - 1];
        if (last.texture == texture && last.blendMode == blend && last.pma == pma) return last;
    }
    return startBatch(texture, blend, pma);
}

namespace {

// Storage for elements [0, end) of a batch array, which render() sizes to what was written at the end. The
// array keeps last frame's size in between, so a frame like the last one neither grows nor zero-fills.
template <class T> T* room(std::vector<T>& v, size_t end) {
    if (v.size() < end) v.resize(std::max(end, v.size() + v.size() / 2));
    return v.data();
}

void fill4(float* p, size_t count, float x, float y, float z, float w) {
    for (size_t i = 0; i < count; ++i, p += 4) p[0] = x, p[1] = y, p[2] = z, p[3] = w;
}

// out[i] = base + in[i] for `count` indices; false when some index is `vertexCount` or more (out is then
// garbage). Four 16-bit lanes per 64-bit word: valid indices plus base stay below 65536, so no lane
// carries into the next, and an index >= vertexCount shows as a lane whose top bit turns on when
// 0x8000 - vertexCount is added (or that has it on already).
bool copyIndices(const uint16_t* in, size_t count, uint16_t base, uint16_t* out, size_t vertexCount) {
    size_t i = 0;
    if (vertexCount <= 0x8000) {
        constexpr uint64_t Lanes = 0x0001000100010001ull, Tops = 0x8000800080008000ull;
        const uint64_t add = base * Lanes, limit = (0x8000 - vertexCount) * Lanes;
        uint64_t bad = 0;
        for (; i + 4 <= count; i += 4) {
            uint64_t w;
            std::memcpy(&w, in + i, sizeof w);
            bad |= (w | (w + limit)) & Tops;
            w += add;
            std::memcpy(out + i, &w, sizeof w);
        }
        if (bad) return false;
    }
    uint16_t most = 0;
    for (; i < count; ++i) {
        const uint16_t index = in[i];
        most = index > most ? index : most;
        out[i] = static_cast<uint16_t>(base + index);
    }
    return count == 0 || most < vertexCount;
}

} // namespace

const std::vector<DrawBatch>& SkeletonRenderer::render(const Skeleton& skeleton) {
    used_ = 0;
    const Color& sk = skeleton.color;
    float quad[8];
    for (Slot* slot : skeleton.drawOrder()) {
        Attachment* attachment = slot->attachment();
        if (!attachment || !slot->bone().isActive()) {
            clipper_.clipEnd(*slot);
            continue;
        }
        const AttachmentType type = attachment->type();
        if (type == AttachmentType::Clipping) {
            clipper_.clipStart(*slot, *static_cast<ClippingAttachment*>(attachment));
            continue;
        }
        if (type != AttachmentType::Region && type != AttachmentType::Mesh) {
            clipper_.clipEnd(*slot);
            continue;
        }
        const Color& sl = slot->color;
        const Color& attachmentColor = type == AttachmentType::Region
                                           ? static_cast<RegionAttachment*>(attachment)->color
                                           : static_cast<MeshAttachment*>(attachment)->color;
        const float a = sk.a * sl.a * attachmentColor.a;
        if (a == 0 || sl.a == 0) {
            clipper_.clipEnd(*slot);
            continue;
        }

        // Local geometry: world vertices go to `quad` or world_ (meshes), UVs and triangles stay in place.
        const float* uvs;
        const uint16_t* triangles;
        size_t floatCount, indexCount;
        AtlasRegion* region;
        if (type == AttachmentType::Region) {
            auto* q = static_cast<RegionAttachment*>(attachment);
            q->computeWorldVertices(*slot, quad);
            uvs = q->uvs();
            triangles = kQuadTriangles;
            floatCount = 8;
            indexCount = 6;
            region = q->region;
        } else {
            auto* mesh = static_cast<MeshAttachment*>(attachment);
            mesh->applySequence(*slot);
            floatCount = static_cast<size_t>(mesh->worldVerticesLength);
            indexCount = mesh->triangles.size();
            // Meshes built in code bypass the loader's checks: never index past the vertices (the indices
            // are checked below, as they are copied, or here when they go to the clipper).
            if (mesh->uvs().size() < floatCount ||
                (clipper_.isClipping() && indexCount > 0 &&
                 *std::max_element(mesh->triangles.begin(), mesh->triangles.end()) >= floatCount / 2)) {
                clipper_.clipEnd(*slot);
                continue;
            }
            if (clipper_.isClipping()) {
                if (world_.size() < floatCount) world_.resize(floatCount);
                mesh->computeWorldVertices(*slot, world_.data());
            }
            uvs = mesh->uvs().data();
            triangles = mesh->triangles.data();
            region = mesh->region;
        }
        // Null: an unclipped mesh, whose world vertices go straight into the batch.
        const float* positions = type == AttachmentType::Region ? quad : nullptr;
        if (clipper_.isClipping()) {
            if (!positions) positions = world_.data();
            clipper_.clipTriangles(positions, floatCount, triangles, indexCount, uvs);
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
        const bool pma = page && page->pma;
        void* texture = page ? page->rendererObject : nullptr;
        DrawBatch* batch = &batchFor(texture, slot->data().blendMode, pma);
        const size_t vertexCount = floatCount / 2;
        // 16-bit indices: a batch that would overflow starts a fresh one.
        if (fills_[used_ - 1].vertices + vertexCount > std::numeric_limits<uint16_t>::max() &&
            fills_[used_ - 1].vertices > 0)
            batch = &startBatch(texture, slot->data().blendMode, pma);
        Fill& fill = fills_[used_ - 1];
        float r = sk.r * sl.r * attachmentColor.r, g = sk.g * sl.g * attachmentColor.g,
              b = sk.b * sl.b * attachmentColor.b;
        if (pma) r *= a, g *= a, b *= a;
        float dr = 0, dg = 0, db = 0;
        if (slot->hasDarkColor()) dr = slot->darkColor.r, dg = slot->darkColor.g, db = slot->darkColor.b;

        const size_t base = fill.vertices, vertexEnd = base + vertexCount;
        uint16_t* indices = room(batch->indices, fill.indices + indexCount) + fill.indices;
        if (!copyIndices(triangles, indexCount, static_cast<uint16_t>(base), indices, vertexCount)) {
            if (fill.indices == 0) --used_; // started for this mesh alone
            clipper_.clipEnd(*slot);
            continue;
        }
        fill.indices += indexCount;
        float* xy = room(batch->positions, vertexEnd * 2) + base * 2;
        if (positions) std::copy(positions, positions + vertexCount * 2, xy);
        else static_cast<MeshAttachment*>(attachment)->computeWorldVertices(*slot, xy);
        std::copy(uvs, uvs + vertexCount * 2, room(batch->uvs, vertexEnd * 2) + base * 2);
        fill4(room(batch->colors, vertexEnd * 4) + base * 4, vertexCount, r, g, b, a);
        fill4(room(batch->darkColors, vertexEnd * 4) + base * 4, vertexCount, dr, dg, db, 1.f);
        fill.vertices = vertexEnd;
        clipper_.clipEnd(*slot);
    }
    clipper_.clipEnd();
    for (size_t i = 0; i < used_; ++i) {
        DrawBatch& batch = batches_[i];
        const Fill& fill = fills_[i];
        batch.positions.resize(fill.vertices * 2);
        batch.uvs.resize(fill.vertices * 2);
        batch.colors.resize(fill.vertices * 4);
        batch.darkColors.resize(fill.vertices * 4);
        batch.indices.resize(fill.indices);
    }
    // Batches past this frame's count keep their buffers for later frames.
    while (batches_.size() > used_) {
        spare_.push_back(std::move(batches_.back()));
        batches_.pop_back();
    }
    return batches_;
}

} // namespace spine
