/*
 * Cuts triangles into pieces that stay inside a box and a single grid square, and collects them as
 * a flat list of vertices in threes. `add` drops a triangle or stores it whole where it can;
 * otherwise it trims it against the box sides and passes the polygon to `addTiles`. That splits
 * along one grid line, calls itself on both parts, and stores triangles once no line is left
 * inside. Both stages cut with `cutPolygon`, which gets new corners from `edgeCrossing`.
 */
#include "backend/sdl/TriangleTiler.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

float coordOf(const TileVertex& v, int axis) { return axis == 0 ? v.x : v.y; }

bool finite(const TileVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

// The ends must differ along `axis`, or the division is by zero; `cutPolygon` calls this only for
// ends strictly on opposite sides.
TileVertex edgeCrossing(const TileVertex& a, const TileVertex& b, int axis, float at) {
    const bool swap = a.x > b.x || (a.x == b.x && a.y > b.y);
    const TileVertex& p = swap ? b : a;
    const TileVertex& q = swap ? a : b;
    const float t = (at - coordOf(p, axis)) / (coordOf(q, axis) - coordOf(p, axis));
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mix8 = [&](uint8_t x, uint8_t y) {
        // Rounds to nearest: halfway from 0 to 255 is 127.5, stored as 128.
        return static_cast<uint8_t>(std::lround(std::clamp(mix(x, y), 0.f, 255.f)));
    };
    TileVertex o;
    o.x = mix(p.x, q.x);
    o.y = mix(p.y, q.y);
    o.r = mix8(p.r, q.r);
    o.g = mix8(p.g, q.g);
    o.b = mix8(p.b, q.b);
    o.a = mix8(p.a, q.a);
    o.u = mix(p.u, q.u);
    o.v = mix(p.v, q.v);
    (axis == 0 ? o.x : o.y) = at;
    return o;
}

// Both outputs are cleared before `poly` is read, so neither may be the same vector as `poly`.
void cutPolygon(const std::vector<TileVertex>& poly, int axis, float at, std::vector<TileVertex>& below,
                std::vector<TileVertex>& above) {
    below.clear();
    above.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const TileVertex& p = poly[i];
        const TileVertex& q = poly[(i + 1) % poly.size()];
        const float dp = coordOf(p, axis) - at, dq = coordOf(q, axis) - at;
        // A corner on the line joins both parts and needs no crossing. Corners at x = 0, 400, 0
        // cut at 256 leave four below and three above.
        if (dp <= 0) below.push_back(p);
        if (dp >= 0) above.push_back(p);
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            const TileVertex x = edgeCrossing(p, q, axis, at);
            below.push_back(x);
            above.push_back(x);
        }
    }
    if (below.size() < 3) below.clear();
    if (above.size() < 3) above.clear();
}

void TriangleTiler::setVisibleBox(float x0, float y0, float x1, float y1) {
    lo_[0] = x0, lo_[1] = y0;
    hi_[0] = x1, hi_[1] = y1;
}

void TriangleTiler::add(const TileVertex& a, const TileVertex& b, const TileVertex& c) {
    // Tested first because comparisons with NaN are false, so the box test could let such a corner
    // through.
    if (!finite(a) || !finite(b) || !finite(c)) return;
    const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    if (x1 <= lo_[0] || x0 >= hi_[0] || y1 <= lo_[1] || y0 >= hi_[1]) return;
    auto tile = [](float f) { return std::floor(f / kTile); };
    if (x0 >= lo_[0] && x1 <= hi_[0] && y0 >= lo_[1] && y1 <= hi_[1] && tile(x0) == tile(x1) &&
        tile(y0) == tile(y1)) { // the common case: a small triangle inside one tile
        out_.insert(out_.end(), {a, b, c});
        return;
    }
    std::vector<TileVertex> poly{a, b, c}, below, above;
    for (int axis = 0; axis < 2; ++axis) {
        cutPolygon(poly, axis, lo_[axis], below, above);
        poly.swap(above);
        if (poly.empty()) return;
        cutPolygon(poly, axis, hi_[axis], below, above);
        poly.swap(below);
        if (poly.empty()) return;
    }
    // Coordinates near the float range can cut into non-numbers; such a triangle is a broken transform.
    for (const TileVertex& v : poly)
        if (!finite(v)) return;
    addTiles(poly);
}

void TriangleTiler::addTiles(const std::vector<TileVertex>& poly) {
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const TileVertex& v : poly)
        for (int axis = 0; axis < 2; ++axis) {
            lo[axis] = std::min(lo[axis], coordOf(v, axis));
            hi[axis] = std::max(hi[axis], coordOf(v, axis));
        }
    for (int axis = 0; axis < 2; ++axis) {
        // The first tile line strictly inside the polygon's box, if any.
        const float line = (std::floor(lo[axis] / kTile) + 1) * kTile;
        // For x from 100 to 600 this cuts at 256, then cuts the upper part at 512. Corners lie
        // exactly on the cut, so neither part is cut there again and the recursion ends.
        if (line < hi[axis]) {
            std::vector<TileVertex> below, above;
            cutPolygon(poly, axis, line, below, above);
            if (!below.empty()) addTiles(below);
            if (!above.empty()) addTiles(above);
            return;
        }
    }
    // A fan from the first corner, valid because the polygon is convex: four corners give 0-1-2
    // and 0-2-3.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) out_.insert(out_.end(), {poly[0], poly[i], poly[i + 1]});
}

} // namespace stage
