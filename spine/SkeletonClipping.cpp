#include "spine/SkeletonClipping.h"

#include "spine/ClippingAttachment.h"
#include "spine/Slot.h"

#include <algorithm>

namespace spine {

namespace {
float polygonArea(const std::vector<float>& v) {
    float area = 0;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        area += v[j * 2] * v[i * 2 + 1] - v[i * 2] * v[j * 2 + 1];
    return area;
}

void makeCounterClockwise(std::vector<float>& v) {
    if (polygonArea(v) >= 0) return;
    size_t n = v.size() / 2;
    for (size_t i = 0; i < n / 2; ++i) {
        std::swap(v[i * 2], v[(n - 1 - i) * 2]);
        std::swap(v[i * 2 + 1], v[(n - 1 - i) * 2 + 1]);
    }
}
} // namespace

size_t SkeletonClipping::clipStart(const Slot& slot, const ClippingAttachment& clip) {
    if (clipAttachment_) return 0;
    int n = clip.worldVerticesLength;
    if (n < 6) return 0;
    clipAttachment_ = &clip;
    clippingPolygon_.assign(static_cast<size_t>(n), 0.f);
    clip.computeWorldVertices(slot, 0, n, clippingPolygon_.data(), 0, 2);
    makeCounterClockwise(clippingPolygon_);
    const auto& triangles = triangulator_.triangulate(clippingPolygon_);
    clippingPolygons_ = triangulator_.decompose(clippingPolygon_, triangles);
    for (auto& polygon : clippingPolygons_)
        makeCounterClockwise(polygon);
    return clippingPolygons_.size();
}

void SkeletonClipping::clipEnd(const Slot& slot) {
    if (clipAttachment_ && clipAttachment_->endSlot == &slot.data()) clipEnd();
}

void SkeletonClipping::clipEnd() {
    clipAttachment_ = nullptr;
    clippingPolygons_.clear();
    clippingPolygon_.clear();
    clippedVertices_.clear();
    clippedUVs_.clear();
    clippedTriangles_.clear();
}

void SkeletonClipping::clipTriangles(const float* vertices, size_t vertexCount, const uint16_t* triangles,
                                     size_t triangleIndexCount, const float* uvs) {
    clippedVertices_.clear();
    clippedUVs_.clear();
    clippedTriangles_.clear();
    size_t pointCount = vertexCount / 2;
    for (size_t t = 0; t + 2 < triangleIndexCount; t += 3) {
        size_t i1 = triangles[t], i2 = triangles[t + 1], i3 = triangles[t + 2];
        if (i1 >= pointCount || i2 >= pointCount || i3 >= pointCount) continue;
        float x1 = vertices[i1 * 2], y1 = vertices[i1 * 2 + 1], u1 = uvs[i1 * 2], v1 = uvs[i1 * 2 + 1];
        float x2 = vertices[i2 * 2], y2 = vertices[i2 * 2 + 1], u2 = uvs[i2 * 2], v2 = uvs[i2 * 2 + 1];
        float x3 = vertices[i3 * 2], y3 = vertices[i3 * 2 + 1], u3 = uvs[i3 * 2], v3 = uvs[i3 * 2 + 1];
        for (const auto& polygon : clippingPolygons_) {
            auto base = static_cast<uint16_t>(clippedVertices_.size() / 2);
            if (!clip(x1, y1, x2, y2, x3, y3, polygon, clipOutput_, scratch_)) {
                // Wholly inside this part: keep the triangle as it is.
                clippedVertices_.insert(clippedVertices_.end(), {x1, y1, x2, y2, x3, y3});
                clippedUVs_.insert(clippedUVs_.end(), {u1, v1, u2, v2, u3, v3});
                clippedTriangles_.insert(clippedTriangles_.end(), {base, static_cast<uint16_t>(base + 1),
                                                                   static_cast<uint16_t>(base + 2)});
                continue;
            }
            size_t n = clipOutput_.size() / 2;
            if (n < 3) continue;
            // UVs by barycentric interpolation over the source triangle.
            float d0 = y2 - y3, d1 = x3 - x2, d2 = x1 - x3, d4 = y3 - y1;
            float denom = d0 * d2 + d1 * (y1 - y3);
            float inv = denom != 0 ? 1 / denom : 0;
            for (size_t k = 0; k < n; ++k) {
                float x = clipOutput_[k * 2], y = clipOutput_[k * 2 + 1];
                float c0 = x - x3, c1 = y - y3;
                float a = (d0 * c0 + d1 * c1) * inv, b = (d4 * c0 + d2 * c1) * inv, c = 1 - a - b;
                clippedVertices_.insert(clippedVertices_.end(), {x, y});
                clippedUVs_.insert(clippedUVs_.end(), {u1 * a + u2 * b + u3 * c, v1 * a + v2 * b + v3 * c});
            }
            for (size_t k = 1; k + 1 < n; ++k)
                clippedTriangles_.insert(clippedTriangles_.end(), {base, static_cast<uint16_t>(base + k),
                                                                   static_cast<uint16_t>(base + k + 1)});
        }
    }
}

bool SkeletonClipping::clip(float x1, float y1, float x2, float y2, float x3, float y3,
                            const std::vector<float>& clip, std::vector<float>& out,
                            std::vector<float>& scratch) {
    // Sutherland-Hodgman: cut the triangle by each edge of the convex polygon.
    std::vector<float>* input = &scratch;
    std::vector<float>* output = &out;
    input->assign({x1, y1, x2, y2, x3, y3});
    // Orient both counter-clockwise so "inside" is left of every edge.
    if ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1) < 0) {
        std::swap((*input)[2], (*input)[4]);
        std::swap((*input)[3], (*input)[5]);
    }
    float clipSign = polygonArea(clip) >= 0 ? 1.f : -1.f;
    bool clipped = false;
    size_t edges = clip.size() / 2;
    for (size_t e = 0; e < edges; ++e) {
        float ex1 = clip[e * 2], ey1 = clip[e * 2 + 1];
        float ex2 = clip[((e + 1) % edges) * 2], ey2 = clip[((e + 1) % edges) * 2 + 1];
        float dx = ex2 - ex1, dy = ey2 - ey1;
        auto side = [&](float px, float py) { return (dx * (py - ey1) - dy * (px - ex1)) * clipSign; };
        output->clear();
        size_t n = input->size() / 2;
        for (size_t i = 0; i < n; ++i) {
            float px = (*input)[i * 2], py = (*input)[i * 2 + 1];
            float qx = (*input)[((i + 1) % n) * 2], qy = (*input)[((i + 1) % n) * 2 + 1];
            float sp = side(px, py), sq = side(qx, qy);
            if (sp >= 0) output->insert(output->end(), {px, py});
            if ((sp >= 0) != (sq >= 0)) {
                float t = sp / (sp - sq);
                output->insert(output->end(), {px + (qx - px) * t, py + (qy - py) * t});
                clipped = true;
            } else if (sp < 0) {
                clipped = true;
            }
        }
        std::swap(input, output);
        if (input->empty()) break;
    }
    if (!clipped) return false;
    if (input != &out) out = *input;
    return true;
}

} // namespace spine
