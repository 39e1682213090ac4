#pragma once

#include <cstdint>
#include <vector>

namespace stage {

/// A vertex as the software triangle filler takes it: position in pixels (y down), colour, and
/// texture coordinates (0..1).
struct TileVertex {
    float x = 0, y = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
};

/// Where edge a–b crosses the line `axis` = `at` (axis 0 is x, 1 is y), with colour and texture
/// coordinates mixed alike. The ends are taken in a fixed order, so both triangles sharing an edge get
/// the very same point, and the crossing lies exactly on the line.
TileVertex edgeCrossing(const TileVertex& a, const TileVertex& b, int axis, float at);

/// Cuts convex polygon `poly` by the line `axis` = `at` into the parts at or below it and at or above
/// it. A part with fewer than three corners comes out empty.
void cutPolygon(const std::vector<TileVertex>& poly, int axis, float at, std::vector<TileVertex>& below,
                std::vector<TileVertex>& above);

/// Cuts triangles to a visible box and then along a fixed grid of `kTile`-pixel squares, so no piece
/// reaches past the box or spans more than one tile. Every triangle is cut at the same lines and every
/// crossing is computed the same way from either side, so neighbours keep meeting at shared vertices
/// (a vertex in the middle of a neighbour's edge would open a crack when the filler rounds positions).
/// Triangles with a non-numeric or infinite corner (a broken transform) are dropped, as are pieces that
/// cutting turns non-numeric; triangles wholly outside the box give nothing.
class TriangleTiler {
  public:
    static constexpr float kTile = 256;

    /// The box triangles are cut to, in pixels (x0 < x1, y0 < y1). Keeps the triangles already added.
    void setVisibleBox(float x0, float y0, float x1, float y1);
    /// Adds triangle abc as one or more pieces.
    void add(const TileVertex& a, const TileVertex& b, const TileVertex& c);
    /// The pieces so far, three vertices each, in the order their triangles were added.
    const std::vector<TileVertex>& vertices() const { return out_; }
    bool empty() const { return out_.empty(); }
    void clear() { out_.clear(); }

  private:
    void addTiles(const std::vector<TileVertex>& poly);

    float lo_[2] = {0, 0}, hi_[2] = {0, 0};
    std::vector<TileVertex> out_;
};

} // namespace stage
