/*
 * Cuts triangles against the convex parts of one clipping polygon. clipStart turns the polygon
 * counter-clockwise, has the triangulator split it, and stores a winding sign and a bounding box
 * for each part at the same index as the part. clipTriangles then tests each triangle against the
 * parts, skipping those whose box it misses, and gathers the pieces in the clipped arrays.
 * clipConvex does the cutting in buffers that clipStart has sized, so clipStart has to come first.
 * clipEnd drops the polygon; clipTriangles called after that yields empty arrays.
 */
#include "spine/SkeletonClipping.h"

#include "spine/ClippingAttachment.h"
#include "spine/Slot.h"

#include <algorithm>

namespace spine {

namespace {
// Twice the signed area by the shoelace sum, so callers use just its sign: positive is
// counter-clockwise with y up. The points (0,0), (1,0), (0,1) give 1. An empty vector gives 0, as
// the loop does not run even though j has wrapped.
float polygonArea(const std::vector<float>& v) {
    float area = 0;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) area += v[j * 2] * v[i * 2 + 1] - v[i * 2] * v[j * 2 + 1];
    return area;
}

// Reverses the order of the points in place, swapping x and y together so the pairs stay intact.
// With an odd count the middle point stays where it is. Zero area counts as counter-clockwise and
// is left alone.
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
    // Clips do not nest: a second start leaves the running polygon in force and returns 0.
    if (clipAttachment_) return 0;
    int n = clip.worldVerticesLength;
    // Counts floats, so this asks for three points. It returns before clipAttachment_ is set,
    // which leaves isClipping() false.
    if (n < 6) return 0;
    clipAttachment_ = &clip;
    clippingPolygon_.resize(static_cast<size_t>(n));
    clip.computeWorldVertices(slot, 0, n, clippingPolygon_.data(), 0, 2);
    makeCounterClockwise(clippingPolygon_);
    const auto& triangles = triangulator_.triangulate(clippingPolygon_);
    // Points at the list the triangulator hands out by reference, not at a copy, so the
    // triangulator must not be run again while this clip is active.
    clippingPolygons_ = &triangulator_.decompose(clippingPolygon_, triangles);
    size_t most = 0;
    signs_.clear();
    boxes_.clear();
    for (const auto& polygon : *clippingPolygons_) {
        most = std::max(most, polygon.size());
        signs_.push_back(polygonArea(polygon) >= 0 ? 1.f : -1.f);
        // Seeds the box with the first point, so a part must have at least one; the loop then
        // widens it from the second point on.
        Box box{polygon[0], polygon[1], polygon[0], polygon[1]};
        for (size_t i = 2; i + 1 < polygon.size(); i += 2) {
            box.minX = std::min(box.minX, polygon[i]);
            box.maxX = std::max(box.maxX, polygon[i]);
            box.minY = std::min(box.minY, polygon[i + 1]);
            box.maxY = std::max(box.maxY, polygon[i + 1]);
        }
        boxes_.push_back(box);
    }
    // Room for a triangle cut by every edge of the largest part.
    if (clipOutput_.size() < most + 6) {
        // Sizes count floats: a part of 4 corners has 8, giving 14 floats, or 7 points, and 7
        // sides. Cutting a convex shape by one edge adds at most one point, so 3 + edges is
        // enough. The three buffers grow together, which is why testing clipOutput_ covers them.
        clipOutput_.resize(most + 6);
        scratch_.resize(most + 6);
        sides_.resize(most / 2 + 3);
    }
    return clippingPolygons_->size();
}

// Compares slot data by address, so a clip whose endSlot is null runs on until the other clipEnd
// is called.
void SkeletonClipping::clipEnd(const Slot& slot) {
    if (clipAttachment_ && clipAttachment_->endSlot == &slot.data()) clipEnd();
}

void SkeletonClipping::clipEnd() {
    clipAttachment_ = nullptr;
    clippingPolygons_ = nullptr;
    clippedVertices_.clear();
    clippedUVs_.clear();
    clippedTriangles_.clear();
}

namespace {
// Storage for elements [0, end); clipTriangles cuts each array to what it wrote at the end, and the arrays
// keep that size in between, so a clip like the last one neither grows nor zero-fills.
template <class T> T* room(std::vector<T>& v, size_t end) {
    // Grows by at least half to keep reallocations rare: size 100 with end 104 becomes 150. Growth
    // may move the data, so callers fetch the pointer again for each piece they write.
    if (v.size() < end) v.resize(std::max(end, v.size() + v.size() / 2));
    return v.data();
}
} // namespace

// Replaces the previous results. Pieces do not share points: each triangle and part that meet
// append their own run of points, and the indices refer to that run. vertexCount counts floats,
// hence the halving into pointCount.
void SkeletonClipping::clipTriangles(const float* vertices, size_t vertexCount, const uint16_t* triangles,
                                     size_t triangleIndexCount, const float* uvs) {
    size_t points = 0, indices = 0; // written so far
    if (clippingPolygons_) {
        const auto& polygons = *clippingPolygons_;
        const size_t pointCount = vertexCount / 2;
        for (size_t t = 0; t + 2 < triangleIndexCount; t += 3) {
            size_t i1 = triangles[t], i2 = triangles[t + 1], i3 = triangles[t + 2];
            // An index past the last point drops the whole triangle, before any position or UV is
            // read through it.
            if (i1 >= pointCount || i2 >= pointCount || i3 >= pointCount) continue;
            float x1 = vertices[i1 * 2], y1 = vertices[i1 * 2 + 1], u1 = uvs[i1 * 2], v1 = uvs[i1 * 2 + 1];
            float x2 = vertices[i2 * 2], y2 = vertices[i2 * 2 + 1], u2 = uvs[i2 * 2], v2 = uvs[i2 * 2 + 1];
            float x3 = vertices[i3 * 2], y3 = vertices[i3 * 2 + 1], u3 = uvs[i3 * 2], v3 = uvs[i3 * 2 + 1];
            const float minX = std::min(x1, std::min(x2, x3)), maxX = std::max(x1, std::max(x2, x3));
            const float minY = std::min(y1, std::min(y2, y3)), maxY = std::max(y1, std::max(y2, y3));
            for (size_t p = 0; p < polygons.size(); ++p) {
                const Box& box = boxes_[p];
                // Clear of this part's bounds: cutting would leave nothing (touching still goes through).
                if (maxX < box.minX || minX > box.maxX || maxY < box.minY || minY > box.maxY) continue;
                const float* cut;
                const long n = clipConvex(x1, y1, x2, y2, x3, y3, polygons[p].data(), polygons[p].size() / 2, signs_[p],
                                          clipOutput_.data(), scratch_.data(), sides_.data(), cut);
                const size_t base = points;
                if (n < 0) {
                    // Wholly inside this part, so outside every other: keep the triangle as it is.
                    float* xy = room(clippedVertices_, (base + 3) * 2) + base * 2;
                    float* uv = room(clippedUVs_, (base + 3) * 2) + base * 2;
                    xy[0] = x1, xy[1] = y1, xy[2] = x2, xy[3] = y2, xy[4] = x3, xy[5] = y3;
                    uv[0] = u1, uv[1] = v1, uv[2] = u2, uv[3] = v2, uv[4] = u3, uv[5] = v3;
                    uint16_t* tri = room(clippedTriangles_, indices + 3) + indices;
                    tri[0] = static_cast<uint16_t>(base);
                    tri[1] = static_cast<uint16_t>(base + 1);
                    tri[2] = static_cast<uint16_t>(base + 2);
                    points += 3;
                    indices += 3;
                    break;
                }
                // Nothing with an area is left in this part, but another part may still hold a
                // piece.
                if (n < 3) continue;
                const auto count = static_cast<size_t>(n);
                // UVs by barycentric interpolation over the source triangle.
                float d0 = y2 - y3, d1 = x3 - x2, d2 = x1 - x3, d4 = y3 - y1;
                // Twice the signed area of the source triangle. At corner 1 the numerator of a
                // equals denom and that of b is 0, so the weights are 1, 0, 0. For a triangle
                // without area inv is 0, and the points take the UVs of corner 3.
                float denom = d0 * d2 + d1 * (y1 - y3);
                float inv = denom != 0 ? 1 / denom : 0;
                float* outXY = room(clippedVertices_, (base + count) * 2) + base * 2;
                float* outUV = room(clippedUVs_, (base + count) * 2) + base * 2;
                for (size_t k = 0; k < count; ++k) {
                    float x = cut[k * 2], y = cut[k * 2 + 1];
                    float c0 = x - x3, c1 = y - y3;
                    float a = (d0 * c0 + d1 * c1) * inv, b = (d4 * c0 + d2 * c1) * inv, c = 1 - a - b;
                    outXY[k * 2] = x;
                    outXY[k * 2 + 1] = y;
                    outUV[k * 2] = u1 * a + u2 * b + u3 * c;
                    outUV[k * 2 + 1] = v1 * a + v2 * b + v3 * c;
                }
                uint16_t* tri = room(clippedTriangles_, indices + (count - 2) * 3) + indices;
                // The piece is convex, so a fan from its first point covers it: 5 points give
                // (0,1,2), (0,2,3), (0,3,4), which is 9 indices.
                for (size_t k = 1; k + 1 < count; ++k, tri += 3) {
                    tri[0] = static_cast<uint16_t>(base);
                    tri[1] = static_cast<uint16_t>(base + k);
                    tri[2] = static_cast<uint16_t>(base + k + 1);
                }
                points += count;
                indices += (count - 2) * 3;
            }
        }
    }
    // Cuts off the spare room so the sizes tell callers how much is valid. Without an active clip
    // both counters are 0 and this empties the arrays.
    clippedVertices_.resize(points * 2);
    clippedUVs_.resize(points * 2);
    clippedTriangles_.resize(indices);
}

// Each edge that cuts reads one buffer and writes the other, then the two swap, so input is the
// current shape throughout. result is set only when the return value is 0 or more.
long SkeletonClipping::clipConvex(float x1, float y1, float x2, float y2, float x3, float y3, const float* polygon,
                                  size_t edges, float sign, float* bufferA, float* bufferB, float* sides,
                                  const float*& result) {
    // Sutherland-Hodgman: cut the triangle by each edge of the convex polygon.
    float* input = bufferA;
    float* output = bufferB;
    input[0] = x1, input[1] = y1, input[2] = x2, input[3] = y2, input[4] = x3, input[5] = y3;
    // Orient the triangle counter-clockwise; `sign` does the same for the polygon, so "inside" is left of
    // every edge.
    if ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1) < 0) {
        std::swap(input[2], input[4]);
        std::swap(input[3], input[5]);
    }
    size_t n = 3;
    bool clipped = false;
    for (size_t e = 0; e < edges; ++e) {
        const size_t next = e + 1 == edges ? 0 : e + 1;
        const float ex1 = polygon[e * 2], ey1 = polygon[e * 2 + 1];
        const float dx = polygon[next * 2] - ex1, dy = polygon[next * 2 + 1] - ey1;
        bool anyOut = false, anyIn = false;
        for (size_t i = 0; i < n; ++i) {
            // Cross product of the edge and the point's offset from its start, positive on the
            // inside. For an edge (0,0) to (4,0) with sign 1, point (1,2) gives 8 and (1,-1) gives
            // -4. A point exactly on the edge gives 0 and counts as inside.
            const float side = (dx * (input[i * 2 + 1] - ey1) - dy * (input[i * 2] - ex1)) * sign;
            sides[i] = side;
            anyOut |= side < 0;
            anyIn |= side >= 0;
        }
        // Most edges leave a triangle whole: nothing to rewrite.
        if (!anyOut) continue;
        clipped = true;
        if (!anyIn) {
            n = 0;
            break;
        }
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            // Edge from point p to the next point q.
            const size_t j = i + 1 == n ? 0 : i + 1;
            const float px = input[i * 2], py = input[i * 2 + 1], sp = sides[i], sq = sides[j];
            if (sp >= 0) {
                output[m * 2] = px;
                output[m * 2 + 1] = py;
                ++m;
            }
            if ((sp >= 0) != (sq >= 0)) {
                const float qx = input[j * 2], qy = input[j * 2 + 1];
                // One side is negative and the other is not, so the divisor cannot be 0. With
                // sides 8 and -4, t is 2/3, and from (1,2) to (1,-1) that lands on (1,0), on the
                // edge.
                const float t = sp / (sp - sq);
                output[m * 2] = px + (qx - px) * t;
                output[m * 2 + 1] = py + (qy - py) * t;
                ++m;
            }
        }
        std::swap(input, output);
        n = m;
    }
    if (!clipped) return -1;
    result = input;
    return static_cast<long>(n);
}

// Splits scratch into three areas of room floats: two point buffers and the sides. A clip of 4
// corners needs 3 * 14 = 42. The points are copied out of scratch, so out and scratch must be
// different vectors. A triangle wholly outside returns true with out empty.
bool SkeletonClipping::clip(float x1, float y1, float x2, float y2, float x3, float y3, const std::vector<float>& clip,
                            std::vector<float>& out, std::vector<float>& scratch) {
    const size_t edges = clip.size() / 2, room = 2 * (edges + 3);
    if (scratch.size() < 3 * room) scratch.resize(3 * room);
    const float* points;
    const long n = clipConvex(x1, y1, x2, y2, x3, y3, clip.data(), edges, polygonArea(clip) >= 0 ? 1.f : -1.f,
                              scratch.data(), scratch.data() + room, scratch.data() + 2 * room, points);
    if (n < 0) return false;
    out.assign(points, points + 2 * n);
    return true;
}

} // namespace spine
