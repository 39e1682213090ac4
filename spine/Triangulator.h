#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace spine {

/// Ear-clipping triangulation of a simple polygon and merging of its triangles into convex parts, which
/// the clipper needs for concave clipping polygons. Keeps its working buffers, so clipping with a polygon of
/// the same size again allocates nothing.
class Triangulator {
  public:
    /// `vertices`: x, y pairs. Returns triangle indices (3 each).
    const std::vector<uint16_t>& triangulate(const std::vector<float>& vertices);
    /// Groups the triangles into convex polygons (x, y pairs each, counter-clockwise).
    const std::vector<std::vector<float>>& decompose(const std::vector<float>& vertices,
                                                     const std::vector<uint16_t>& triangles);

  private:
    struct Edge {
        uint32_t key;
        uint32_t owner;
    };
    uint32_t* ownerOf(uint16_t from, uint16_t to);

    std::vector<uint16_t> triangles_;
    std::vector<std::vector<float>> polygons_;
    std::vector<std::vector<float>> sparePolygons_;
    std::vector<uint16_t> ring_;
    std::vector<char> reflex_;
    std::vector<std::vector<uint16_t>> parts_; // vertex indices of each part; only the first partCount_ count
    std::size_t partCount_ = 0;
    std::vector<uint16_t> joined_;
    std::vector<char> alive_;
    std::vector<Edge> edges_; // sorted by key
};

} // namespace spine
