/*
 * Splits a polygon into triangles by ear clipping, and joins triangles into larger convex
 * polygons. triangulate() shrinks a ring of vertex indices by one vertex per triangle. decompose()
 * takes a triangle list over the same vertices, finds neighbours through a sorted table of
 * directed edges, and merges them while the result stays convex. Both return references to member
 * buffers, which the next call to the same method overwrites.
 */
#include "spine/Triangulator.h"

#include <algorithm>
#include <numeric>

namespace spine {

namespace {
// Positive when the path a, b, c turns left with y up, zero when it is straight: (0,0), (1,0),
// (1,1) gives 1.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
}

// Shoelace sum in which j trails i and starts at the last vertex, closing the outline.
// Counter-clockwise outlines come out positive: a unit square gives 2 / 2 = 1.
float signedArea(const std::vector<float>& v) {
    float area = 0;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) area += v[j * 2] * v[i * 2 + 1] - v[i * 2] * v[j * 2 + 1];
    return area / 2;
}

// Expects a counter-clockwise triangle. Points on the border count as inside, so a reflex vertex
// touching an ear blocks it.
bool insideTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
    return cross(ax, ay, bx, by, px, py) >= 0 && cross(bx, by, cx, cy, px, py) >= 0 &&
           cross(cx, cy, ax, ay, px, py) >= 0;
}

// A straight line passes too, so parts may merge even if that leaves a collinear vertex.
bool leftTurn(const std::vector<float>& v, uint16_t a, uint16_t b, uint16_t c) {
    return cross(v[a * 2], v[a * 2 + 1], v[b * 2], v[b * 2 + 1], v[c * 2], v[c * 2 + 1]) >= 0;
}

// Direction matters: 1 to 2 gives 0x00010002, while 2 to 1 gives 0x00020001.
uint32_t edgeKey(uint16_t from, uint16_t to) { return static_cast<uint32_t>(from) << 16 | to; }

// Marks a retired edge. ownerOf() treats it as absent, so edges can be dropped during merging
// without moving entries in the sorted table.
constexpr uint32_t NoOwner = 0xffffffffu;
} // namespace

const std::vector<uint16_t>& Triangulator::triangulate(const std::vector<float>& vertices) {
    triangles_.clear();
    // Indices are 16-bit, so vertices beyond the first 65535 are left out.
    size_t n = std::min(vertices.size() / 2, size_t{65535});
    if (n < 3) return triangles_;
    std::vector<uint16_t>& ring = ring_;
    ring.resize(n);
    std::iota(ring.begin(), ring.end(), uint16_t{0});
    // Work counter-clockwise; the output keeps the input's vertex indices.
    if (signedArea(vertices) < 0) std::reverse(ring.begin(), ring.end());
    auto px = [&](uint16_t i) { return vertices[i * 2]; };
    auto py = [&](uint16_t i) { return vertices[i * 2 + 1]; };
    // Adding count before subtracting 1 keeps the unsigned index from wrapping below zero. A
    // straight corner counts as reflex, so it is not chosen as an ear by the normal search.
    auto reflexAt = [&](size_t i) {
        size_t count = ring.size();
        uint16_t a = ring[(i + count - 1) % count], b = ring[i], c = ring[(i + 1) % count];
        return cross(px(a), py(a), px(b), py(b), px(c), py(c)) <= 0;
    };
    // Only reflex vertices can lie inside an ear, so only they are tested; a convex polygon has none.
    std::vector<char>& reflex = reflex_;
    reflex.resize(n);
    for (size_t i = 0; i < n; ++i) reflex[i] = reflexAt(i);

    size_t i = 0;
    // Every pass removes exactly one vertex, even when no ear is found, so the loop ends and n
    // vertices yield n - 2 triangles.
    while (ring.size() > 3) {
        size_t count = ring.size(), tried = 0, ear = count;
        for (; tried < count; ++tried, i = (i + 1) % count) {
            if (reflex[i]) continue;
            uint16_t a = ring[(i + count - 1) % count], b = ring[i], c = ring[(i + 1) % count];
            bool empty = true;
            for (size_t j = 0; j < count && empty; ++j) {
                if (!reflex[j]) continue;
                uint16_t p = ring[j];
                // The ear's own corners lie on its border and would otherwise count as inside.
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(px(p), py(p), px(a), py(a), px(b), py(b), px(c), py(c))) empty = false;
            }
            if (empty) {
                ear = i;
                break;
            }
        }
        // A degenerate polygon (self-touching or collinear) has no clean ear: cut where we are.
        if (ear == count) ear = i % count;
        uint16_t a = ring[(ear + count - 1) % count], b = ring[ear], c = ring[(ear + 1) % count];
        triangles_.insert(triangles_.end(), {a, b, c});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
        reflex.erase(reflex.begin() + static_cast<std::ptrdiff_t>(ear));
        // Only the two neighbours of the cut vertex change their turn.
        size_t left = (ear + ring.size() - 1) % ring.size(), right = ear % ring.size();
        reflex[left] = reflexAt(left);
        reflex[right] = reflexAt(right);
        i = left;
    }
    triangles_.insert(triangles_.end(), {ring[0], ring[1], ring[2]});
    return triangles_;
}

// Binary search, so edges_ must be sorted with unique keys. The caller may change the owner
// through the pointer, because the order depends on the key alone.
uint32_t* Triangulator::ownerOf(uint16_t from, uint16_t to) {
    const uint32_t key = edgeKey(from, to);
    auto it = std::lower_bound(edges_.begin(), edges_.end(), key, [](const Edge& e, uint32_t k) { return e.key < k; });
    if (it == edges_.end() || it->key != key || it->owner == NoOwner) return nullptr;
    return &it->owner;
}

const std::vector<std::vector<float>>& Triangulator::decompose(const std::vector<float>& vertices,
                                                               const std::vector<uint16_t>& triangles) {
    size_t pointCount = vertices.size() / 2;
    partCount_ = 0;
    const float* v = vertices.data();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint16_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        if (i0 >= pointCount || i1 >= pointCount || i2 >= pointCount) continue;
        // Every part must run counter-clockwise: the convexity test relies on it, and so does
        // finding a neighbour by its reversed edge.
        if (cross(v[i0 * 2], v[i0 * 2 + 1], v[i1 * 2], v[i1 * 2 + 1], v[i2 * 2], v[i2 * 2 + 1]) < 0) std::swap(i1, i2);
        if (partCount_ == parts_.size()) parts_.emplace_back();
        std::vector<uint16_t>& part = parts_[partCount_++];
        part.resize(3);
        part[0] = i0, part[1] = i1, part[2] = i2;
    }
    // Each directed edge names the part it belongs to; a neighbour owns the reversed edge.
    edges_.clear();
    // Triangles 0, 1, 2 and 0, 2, 3 list their common side as 2 to 0 and 0 to 2, which is how they
    // find each other.
    for (size_t p = 0; p < partCount_; ++p)
        for (size_t e = 0; e < 3; ++e)
            edges_.push_back({edgeKey(parts_[p][e], parts_[p][(e + 1) % 3]), static_cast<uint32_t>(p)});
    std::sort(edges_.begin(), edges_.end(), [](const Edge& x, const Edge& y) { return x.key < y.key; });
    // A repeated edge (degenerate input) belongs to the last part listing it, as a map would keep it.
    for (size_t e = 0; e + 1 < edges_.size(); ++e)
        if (edges_[e].key == edges_[e + 1].key) {
            // The sort may leave equal keys in any order, so the highest part index is carried
            // forward through the run.
            edges_[e + 1].owner = std::max(edges_[e].owner, edges_[e + 1].owner);
            edges_[e].owner = NoOwner;
        }
    edges_.erase(std::remove_if(edges_.begin(), edges_.end(), [](const Edge& e) { return e.owner == NoOwner; }),
                 edges_.end());
    alive_.assign(partCount_, 1);
    // Merge neighbours across a shared edge while the union stays convex.
    for (size_t p = 0; p < partCount_; ++p) {
        if (!alive_[p]) continue;
        // A merge changes the outline, so the scan starts again from its first edge until a full
        // pass finds nothing to join.
        for (bool merged = true; merged;) {
            merged = false;
            const auto& A = parts_[p];
            for (size_t ea = 0; ea < A.size(); ++ea) {
                uint16_t u = A[ea], w = A[(ea + 1) % A.size()];
                const uint32_t* neighbour = ownerOf(w, u);
                if (!neighbour || *neighbour == p || !alive_[*neighbour]) continue;
                size_t q = *neighbour;
                const auto& B = parts_[q];
                size_t eb = static_cast<size_t>(std::find(B.begin(), B.end(), w) - B.begin());
                // Confirms that the neighbour's outline really runs from w to u, since the joining
                // below counts positions from there.
                if (eb == B.size() || B[(eb + 1) % B.size()] != u) continue;
                // Both parts are convex, so only the two ends of the shared edge can turn the wrong way.
                size_t na = A.size(), nb = B.size();
                if (!leftTurn(vertices, B[(eb + nb - 1) % nb], w, A[(ea + 2) % na]) ||
                    !leftTurn(vertices, A[(ea + na - 1) % na], u, B[(eb + 2) % nb]))
                    continue;
                // Walk A from w round to u, then B's vertices strictly between u and w.
                joined_.clear();
                // With A = 0, 1, 2 and B = 0, 2, 3 sharing u = 2 and w = 0, A gives 0, 1, 2 and B
                // adds 3.
                for (size_t k = 0; k < na; ++k) joined_.push_back(A[(ea + 1 + k) % na]);
                for (size_t k = 2; k < nb; ++k) joined_.push_back(B[(eb + k) % nb]);
                // The shared side is now interior. Retiring both directions first keeps the loop
                // below from handing it to p along with B's outer edges.
                if (uint32_t* shared = ownerOf(u, w)) *shared = NoOwner;
                if (uint32_t* shared = ownerOf(w, u)) *shared = NoOwner;
                for (size_t k = 0; k < B.size(); ++k)
                    if (uint32_t* edge = ownerOf(B[k], B[(k + 1) % B.size()])) *edge = static_cast<uint32_t>(p);
                // A now refers to the merged outline, so na and ea no longer fit it and the scan
                // must break off.
                parts_[p].swap(joined_);
                alive_[q] = 0;
                merged = true;
                break;
            }
        }
    }
    // Output vectors are recycled: parts past this call's count wait in the spare pool with their buffers.
    size_t out = 0;
    for (size_t p = 0; p < partCount_; ++p) {
        if (!alive_[p]) continue;
        if (out == polygons_.size()) {
            if (sparePolygons_.empty()) {
                polygons_.emplace_back();
            } else {
                polygons_.push_back(std::move(sparePolygons_.back()));
                sparePolygons_.pop_back();
            }
        }
        std::vector<float>& polygon = polygons_[out++];
        polygon.resize(parts_[p].size() * 2);
        for (size_t k = 0; k < parts_[p].size(); ++k) {
            polygon[k * 2] = vertices[parts_[p][k] * 2u];
            polygon[k * 2 + 1] = vertices[parts_[p][k] * 2u + 1];
        }
    }
    while (polygons_.size() > out) {
        sparePolygons_.push_back(std::move(polygons_.back()));
        polygons_.pop_back();
    }
    return polygons_;
}

} // namespace spine
