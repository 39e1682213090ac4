/*
 * Converts an attachment's stored vertices to world positions and numbers each attachment.
 * Unweighted vertices go through the slot's bone; weighted ones are summed over their influences,
 * reading bones and vertices in step.
 */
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

// The copy gets its own id but keeps the source's timeline attachment, so a source that pointed to
// itself is what the copy points to as well.
VertexAttachment::VertexAttachment(const VertexAttachment& other)
    : Attachment(other), bones(other.bones), vertices(other.vertices), worldVerticesLength(other.worldVerticesLength),
      id_(nextAttachmentId++), timelineAttachment_(other.timelineAttachment_) {}

// The target keeps its own id.
void VertexAttachment::copyTo(VertexAttachment& other) const {
    other.bones = bones;
    other.vertices = vertices;
    other.worldVerticesLength = worldVerticesLength;
    other.timelineAttachment_ = timelineAttachment_;
}

void VertexAttachment::computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                                            int stride) const {
    // count is in floats, two per vertex: count 8 with stride 4 and offset 0 ends at 16, writing
    // at 0, 4, 8 and 12.
    int end = offset + (count >> 1) * stride;
    const std::vector<float>& deform = slot.deform;
    if (bones.empty()) {
        // A deform array of another shape belongs to some other attachment: ignore it.
        const std::vector<float>& v = deform.size() == vertices.size() ? deform : vertices;
        // Here deform replaces the stored positions, while the weighted path adds it to them.
        const Bone& bone = slot.bone();
        float x = bone.worldX, y = bone.worldY, a = bone.a, b = bone.b, c = bone.c, d = bone.d;
        for (int i = start, w = offset; w < end; i += 2, w += stride) {
            float vx = v[i], vy = v[i + 1];
            out[w] = vx * a + vy * b + x;
            out[w + 1] = vx * c + vy * d + y;
        }
        return;
    }
    // Records vary in length, so earlier vertices must be walked. With bones 2, 0, 1, 1, 3 and
    // start 2, v becomes 3 and skip 2, placing local at float 6.
    int v = 0, skip = 0;
    for (int i = 0; i < start; i += 2) {
        int n = bones[v];
        v += n + 1;
        skip += n;
    }
    const auto& skeletonBones = slot.skeleton().bones();
    const std::unique_ptr<Bone>* boneList = skeletonBones.data();
    const int* influences = bones.data();
    const float* local = vertices.data() + skip * 3;
    // Deform has two floats per influence against three in vertices: for 4 influences, 8 * 3
    // equals 12 * 2.
    const bool useDeform = !deform.empty() && deform.size() * 3 == vertices.size() * 2;
    // Two loops so the common case (no deform) carries no test per influence.
    if (useDeform) {
        const float* offsets = deform.data() + skip * 2;
        for (int w = offset; w < end; w += stride) {
            float wx = 0, wy = 0;
            // n is where this vertex's bone indices end, so v finishes on the next vertex's count.
            const int n = influences[v] + v + 1;
            for (++v; v < n; ++v, local += 3, offsets += 2) {
                const Bone& bone = *boneList[influences[v]];
                const float vx = local[0] + offsets[0], vy = local[1] + offsets[1], weight = local[2];
                wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
                wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
            }
            out[w] = wx;
            out[w + 1] = wy;
        }
        return;
    }
    for (int w = offset; w < end; w += stride) {
        float wx = 0, wy = 0;
        const int n = influences[v] + v + 1;
        for (++v; v < n; ++v, local += 3) {
            const Bone& bone = *boneList[influences[v]];
            const float vx = local[0], vy = local[1], weight = local[2];
            // Weights are used as stored, so they should add up to 1 for each vertex.
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

} // namespace spine
