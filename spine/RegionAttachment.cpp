/*
 * Turns a region attachment's placement and atlas region into four local corners with UVs, then
 * maps those corners to the world through a bone. updateRegion does the trigonometry and caches
 * the result, so drawing only applies the bone matrix. The Slot overload first resolves the
 * sequence frame and refreshes the cache when the frame differs, so it can modify the attachment.
 */
#include "spine/RegionAttachment.h"

#include "spine/AtlasRegion.h"
#include "spine/Bone.h"
#include "spine/MathUtil.h"
#include "spine/Slot.h"

namespace spine {

std::shared_ptr<Attachment> RegionAttachment::copy() const {
    auto out = std::make_shared<RegionAttachment>(name());
    out->path = path;
    out->x = x, out->y = y, out->rotation = rotation, out->scaleX = scaleX, out->scaleY = scaleY;
    out->width = width, out->height = height;
    out->color = color;
    out->region = region;
    if (sequence) out->sequence = sequence->copy();
    // The cached corners and UVs go along with uvRegion_, so the copy is usable without another
    // updateRegion call.
    std::copy(std::begin(offset_), std::end(offset_), out->offset_);
    std::copy(std::begin(uvs_), std::end(uvs_), out->uvs_);
    out->uvRegion_ = uvRegion_;
    return out;
}

void RegionAttachment::updateRegion() {
    uvRegion_ = region;
    // Without a region the image is the whole attachment and the texture is used in full.
    float regionW = region ? static_cast<float>(region->width) : width;
    float regionH = region ? static_cast<float>(region->height) : height;
    float origW = region ? static_cast<float>(region->originalWidth) : width;
    float origH = region ? static_cast<float>(region->originalHeight) : height;
    float offX = region ? region->offsetX : 0, offY = region ? region->offsetY : 0;
    if (origW == 0) origW = 1;
    if (origH == 0) origH = 1;
    // Atlas pixels to skeleton units: an original width of 100 shown at width 50 with scaleX 2
    // gives rsx = 1. With offsetX 10 and a packed width of 80, localX is -50 + 10 = -40 and
    // localX2 is 40.
    float rsx = width / origW * scaleX, rsy = height / origH * scaleY;
    float localX = -width / 2 * scaleX + offX * rsx;
    float localY = -height / 2 * scaleY + offY * rsy;
    float localX2 = localX + regionW * rsx;
    float localY2 = localY + regionH * rsy;
    float cosR = MathUtil::cosDeg(rotation), sinR = MathUtil::sinDeg(rotation);
    // The position is added to the cosine products only, so each corner sum below includes it
    // exactly once.
    float lxc = localX * cosR + x, lxs = localX * sinR;
    float lyc = localY * cosR + y, lys = localY * sinR;
    float lx2c = localX2 * cosR + x, lx2s = localX2 * sinR;
    float ly2c = localY2 * cosR + y, ly2s = localY2 * sinR;
    // BR, BL, UL, UR.
    offset_[0] = lx2c - lys;
    offset_[1] = lyc + lx2s;
    offset_[2] = lxc - lys;
    offset_[3] = lyc + lxs;
    offset_[4] = lxc - ly2s;
    offset_[5] = ly2c + lxs;
    offset_[6] = lx2c - ly2s;
    offset_[7] = ly2c + lx2s;

    float u = region ? region->u : 0, v = region ? region->v : 0;
    float u2 = region ? region->u2 : 1, v2 = region ? region->v2 : 1;
    // A region packed at 90 degrees has its UVs shifted by one corner: bottom right reads (u2, v)
    // instead of (u2, v2).
    if (region && region->degrees == 90) {
        uvs_[0] = u2, uvs_[1] = v;
        uvs_[2] = u2, uvs_[3] = v2;
        uvs_[4] = u, uvs_[5] = v2;
        uvs_[6] = u, uvs_[7] = v;
    } else {
        uvs_[0] = u2, uvs_[1] = v2;
        uvs_[2] = u, uvs_[3] = v2;
        uvs_[4] = u, uvs_[5] = v;
        uvs_[6] = u2, uvs_[7] = v;
    }
}

void RegionAttachment::computeWorldVertices(const Slot& slot, float* out, int offset, int stride) {
    if (sequence && !sequence->regions.empty()) {
        AtlasRegion* frame = sequence->regions[sequence->resolveIndex(slot)];
        // Compared with uvRegion_, not region, because region is public and may change without the
        // corners being recomputed.
        if (frame != uvRegion_) {
            region = frame;
            updateRegion();
        }
    }
    computeWorldVertices(slot.bone(), out, offset, stride);
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out, int offset, int stride) const {
    float x0 = bone.worldX, y0 = bone.worldY, a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    for (int i = 0; i < 4; ++i) {
        float ox = offset_[i * 2], oy = offset_[i * 2 + 1];
        out[offset] = ox * a + oy * b + x0;
        out[offset + 1] = ox * c + oy * d + y0;
        offset += stride;
    }
}

} // namespace spine
