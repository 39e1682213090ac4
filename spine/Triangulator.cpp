#include "spine/Triangulator.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace spine {

namespace {
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
}

float signedArea(const std::vector<float>& v) {
    float area = 0;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        area += v[j * 2] * v[i * 2 + 1] - v[i * 2] * v[j * 2 + 1];
    return area / 2;
}

bool insideTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
    return cross(ax, ay, bx, by, px, py) >= 0 && cross(bx, by, cx, cy, px, py) >= 0 &&
           cross(cx, cy, ax, ay, px, py) >= 0;
}

bool leftTurn(const std::vector<float>& v, uint16_t a, uint16_t b, uint16_t c) {
    return cross(v[a * 2], v[a * 2 + 1], v[b * 2], v[b * 2 + 1], v[c * 2], v[c * 2 + 1]) >= 0;
}

uint32_t edgeKey(uint16_t from, uint16_t to) {
    return static_cast<uint32_t>(from) << 16 | to;
}
} // namespace

const std::vector<uint16_t>& Triangulator::triangulate(const std::vector<float>& vertices) {
    triangles_.clear();
    size_t n = std::min(vertices.size() / 2, size_t{65535});
    if (n < 3) return triangles_;
    std::vector<uint16_t> ring(n);
    std::iota(ring.begin(), ring.end(), uint16_t{0});
    // Work counter-clockwise; the output keeps the input's vertex indices.
    if (signedArea(vertices) < 0) std::reverse(ring.begin(), ring.end());
    auto px = [&](uint16_t i) { return vertices[i * 2]; };
    auto py = [&](uint16_t i) { return vertices[i * 2 + 1]; };
    auto reflexAt = [&](size_t i) {
        size_t count = ring.size();
        uint16_t a = ring[(i + count - 1) % count], b = ring[i], c = ring[(i + 1) % count];
        return cross(px(a), py(a), px(b), py(b), px(c), py(c)) <= 0;
    };
    // Only reflex vertices can lie inside an ear, so only they are tested; a convex polygon has none.
    std::vector<char> reflex(n);
    for (size_t i = 0; i < n; ++i)
        reflex[i] = reflexAt(i);

    size_t i = 0;
    while (ring.size() > 3) {
        size_t count = ring.size(), tried = 0, ear = count;
        for (; tried < count; ++tried, i = (i + 1) % count) {
            if (reflex[i]) continue;
            uint16_t a = ring[(i + count - 1) % count], b = ring[i], c = ring[(i + 1) % count];
            bool empty = true;
            for (size_t j = 0; j < count && empty; ++j) {
                if (!reflex[j]) continue;
                uint16_t p = ring[j];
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

const std::vector<std::vector<float>>& Triangulator::decompose(const std::vector<float>& vertices,
                                                               const std::vector<uint16_t>& triangles) {
    polygons_.clear();
    size_t pointCount = vertices.size() / 2;
    std::vector<std::vector<uint16_t>> polys;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<uint16_t> poly{triangles[t], triangles[t + 1], triangles[t + 2]};
        if (poly[0] >= pointCount || poly[1] >= pointCount || poly[2] >= pointCount) continue;
        const float* v = vertices.data();
        if (cross(v[poly[0] * 2], v[poly[0] * 2 + 1], v[poly[1] * 2], v[poly[1] * 2 + 1], v[poly[2] * 2],
                  v[poly[2] * 2 + 1]) < 0)
            std::swap(poly[1], poly[2]);
        polys.push_back(std::move(poly));
    }
    // Each directed edge names the polygon it belongs to; a neighbour owns the reversed edge.
    std::unordered_map<uint32_t, size_t> owner;
    for (size_t p = 0; p < polys.size(); ++p)
        for (size_t e = 0; e < polys[p].size(); ++e)
            owner[edgeKey(polys[p][e], polys[p][(e + 1) % polys[p].size()])] = p;
    std::vector<char> alive(polys.size(), 1);
    // Merge neighbours across a shared edge while the union stays convex.
    for (size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        for (bool merged = true; merged;) {
            merged = false;
            const auto& A = polys[p];
            for (size_t ea = 0; ea < A.size(); ++ea) {
                uint16_t u = A[ea], w = A[(ea + 1) % A.size()];
                auto it = owner.find(edgeKey(w, u));
                if (it == owner.end() || it->second == p || !alive[it->second]) continue;
                size_t q = it->second;
                const auto& B = polys[q];
                size_t eb = static_cast<size_t>(std::find(B.begin(), B.end(), w) - B.begin());
                if (eb == B.size() || B[(eb + 1) % B.size()] != u) continue;
                // Both parts are convex, so only the two ends of the shared edge can turn the wrong way.
                size_t na = A.size(), nb = B.size();
                if (!leftTurn(vertices, B[(eb + nb - 1) % nb], w, A[(ea + 2) % na]) ||
                    !leftTurn(vertices, A[(ea + na - 1) % na], u, B[(eb + 2) % nb]))
                    continue;
                // Walk A from w round to u, then B's vertices strictly between u and w.
                std::vector<uint16_t> joined;
                joined.reserve(na + nb - 2);
                for (size_t k = 0; k < na; ++k)
                    joined.push_back(A[(ea + 1 + k) % na]);
                for (size_t k = 2; k < nb; ++k)
                    joined.push_back(B[(eb + k) % nb]);
                owner.erase(edgeKey(u, w));
                owner.erase(edgeKey(w, u));
                for (size_t k = 0; k < B.size(); ++k) {
                    auto edge = owner.find(edgeKey(B[k], B[(k + 1) % B.size()]));
                    if (edge != owner.end()) edge->second = p;
                }
                polys[p] = std::move(joined);
                alive[q] = 0;
                merged = true;
                break;
            }
        }
    }
    for (size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        std::vector<float> out;
        for (uint16_t index : polys[p])
            out.insert(out.end(), {vertices[index * 2], vertices[index * 2 + 1]});
        polygons_.push_back(std::move(out));
    }
    return polygons_;
}

} // namespace spine
