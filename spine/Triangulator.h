#pragma once

#include <cstdint>
#include <vector>

namespace spine {

/// Ear-clipping triangulation of a simple polygon and merging of its triangles into convex parts, which
/// the clipper needs for concave clipping polygons.
class Triangulator {
public:
    /// `vertices`: x, y pairs. Returns triangle indices (3 each).
    const std::vector<uint16_t>& triangulate(const std::vector<float>& vertices);
    /// Groups the triangles into convex polygons (x, y pairs each, counter-clockwise).
    const std::vector<std::vector<float>>& decompose(const std::vector<float>& vertices,
                                                     const std::vector<uint16_t>& triangles);

private:
    std::vector<uint16_t> triangles_;
    std::vector<std::vector<float>> polygons_;
};

} // namespace spine
