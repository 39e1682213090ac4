#pragma once

#include "spine/Triangulator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace spine {

class ClippingAttachment;
class Slot;

/// Clips triangles against the polygon of a clipping attachment while the renderer walks the draw order.
/// Keeps its buffers between clips, so clipping frame after frame allocates nothing once they have grown.
class SkeletonClipping {
  public:
    /// Starts clipping with the slot's clipping attachment (ignored while already clipping).
    /// Returns the number of convex parts.
    size_t clipStart(const Slot& slot, const ClippingAttachment& clip);
    /// Ends clipping when `slot` is the clip's end slot.
    void clipEnd(const Slot& slot);
    /// Ends clipping unconditionally.
    void clipEnd();
    bool isClipping() const { return clipAttachment_ != nullptr; }

    /// Clips triangles (world positions x, y; uvs u, v; both `vertexCount` long) against the current
    /// polygon. Results are in clippedVertices()/clippedUVs()/clippedTriangles(); UVs are interpolated.
    void clipTriangles(const float* vertices, size_t vertexCount, const uint16_t* triangles, size_t triangleIndexCount,
                       const float* uvs);

    const std::vector<float>& clippedVertices() const { return clippedVertices_; }
    const std::vector<float>& clippedUVs() const { return clippedUVs_; }
    const std::vector<uint16_t>& clippedTriangles() const { return clippedTriangles_; }

    /// Clips the convex polygon `clip` (x, y pairs, any winding) against triangle (x1..y3) into `out`.
    /// Returns false when the triangle lies entirely inside (out then untouched).
    static bool clip(float x1, float y1, float x2, float y2, float x3, float y3, const std::vector<float>& clip,
                     std::vector<float>& out, std::vector<float>& scratch);

  private:
    /// clip() on raw buffers for a convex polygon of `edges` points whose winding sign is `sign`: the number
    /// of points left (in `result`, which points into one of the buffers), or -1 when the triangle lies
    /// wholly inside. Each buffer holds 2 * (edges + 3) floats or more, `sides` edges + 3.
    static long clipConvex(float x1, float y1, float x2, float y2, float x3, float y3, const float* polygon,
                           size_t edges, float sign, float* bufferA, float* bufferB, float* sides,
                           const float*& result);

    Triangulator triangulator_;
    const ClippingAttachment* clipAttachment_ = nullptr;
    std::vector<float> clippingPolygon_;
    const std::vector<std::vector<float>>* clippingPolygons_ = nullptr; // the triangulator's parts
    std::vector<float> signs_;                                          // winding sign of each part
    struct Box {
        float minX, minY, maxX, maxY;
    };
    std::vector<Box> boxes_; // bounds of each part: triangles clear of them give nothing
    std::vector<float> clipOutput_, scratch_, sides_;
    std::vector<float> clippedVertices_, clippedUVs_;
    std::vector<uint16_t> clippedTriangles_;
};

} // namespace spine
