#include "spine/VertexAttachment.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"

namespace spine {

namespace {
int nextAttachmentId = 0;
}

VertexAttachment::VertexAttachment(std::string name)
    : Attachment(std::move(name)), id_(nextAttachmentId++), timelineAttachment_(this) {}

VertexAttachment::VertexAttachment(const VertexAttachment& other)
    : Attachment(other), bones(other.bones), vertices(other.vertices),
      worldVerticesLength(other.worldVerticesLength), id_(nextAttachmentId++),
      timelineAttachment_(other.timelineAttachment_) {}

void VertexAttachment::copyTo(VertexAttachment& other) const {
    other.bones = bones;
    other.vertices = vertices;
    other.worldVerticesLength = worldVerticesLength;
    other.timelineAttachment_ = timelineAttachment_;
}

void VertexAttachment::computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                                            int stride) const {
    int end = offset + (count >> 1) * stride;
    const std::vector<float>& deform = slot.deform;
    if (bones.empty()) {
        // A deform array of another shape belongs to some other attachment: ignore it.
        const std::vector<float>& v = deform.size() == vertices.size() ? deform : vertices;
        const Bone& bone = slot.bone();
        float x = bone.worldX, y = bone.worldY, a = bone.a, b = bone.b, c = bone.c, d = bone.d;
        for (int i = start, w = offset; w < end; i += 2, w += stride) {
            float vx = v[i], vy = v[i + 1];
            out[w] = vx * a + vy * b + x;
            out[w + 1] = vx * c + vy * d + y;
        }
        return;
    }
    int v = 0, skip = 0;
    for (int i = 0; i < start; i += 2) {
        int n = bones[v];
        v += n + 1;
        skip += n;
    }
    const auto& skeletonBones = slot.skeleton().bones();
    bool useDeform = !deform.empty() && deform.size() * 3 == vertices.size() * 2;
    for (int w = offset, b = skip * 3, f = skip * 2; w < end; w += stride) {
        float wx = 0, wy = 0;
        int n = bones[v++];
        n += v;
        for (; v < n; ++v, b += 3) {
            const Bone& bone = *skeletonBones[bones[v]];
            float vx = vertices[b], vy = vertices[b + 1], weight = vertices[b + 2];
            if (useDeform) {
                vx += deform[f];
                vy += deform[f + 1];
                f += 2;
            }
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

} // namespace spine
