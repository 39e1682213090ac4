#include "spine/Triangulator.h"

#include <algorithm>
#include <numeric>

namespace spine {

namespace {
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
}

float signedArea(const std::vector<float>& v) {
    float area = 0;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) area += v[j * 2] * v[i * 2 + 1] - v[i * 2] * v[j * 2 + 1];
    return area / 2;
}

bool insideTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
    return cross(ax, ay, bx, by, px, py) >= 0 && cross(bx, by, cx, cy, px, py) >= 0 &&
           cross(cx, cy, ax, ay, px, py) >= 0;
}

// Whether the closed polygon (indices into v, counter-clockwise) turns left (or goes straight) at every vertex.
bool isConvex(const std::vector<uint16_t>& poly, const std::vector<float>& v) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        uint16_t a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
        if (cross(v[a * 2], v[a * 2 + 1], v[b * 2], v[b * 2 + 1], v[c * 2], v[c * 2 + 1]) < 0) return false;
    }
    return true;
}
} // namespace

const std::vector<uint16_t>& Triangulator::triangulate(const std::vector<float>& vertices) {
    triangles_.clear();
    size_t n = vertices.size() / 2;
    if (n < 3) return triangles_;
    std::vector<uint16_t> ring(n);
    std::iota(ring.begin(), ring.end(), uint16_t{0});
    // Work counter-clockwise; the output keeps the input's vertex indices.
    if (signedArea(vertices) < 0) std::reverse(ring.begin(), ring.end());
    auto px = [&](uint16_t i) { return vertices[i * 2]; };
    auto py = [&](uint16_t i) { return vertices[i * 2 + 1]; };

    while (ring.size() > 3) {
        size_t count = ring.size(), ear = count;
        for (size_t i = 0; i < count && ear == count; ++i) {
            uint16_t a = ring[(i + count - 1) % count], b = ring[i], c = ring[(i + 1) % count];
            if (cross(px(a), py(a), px(b), py(b), px(c), py(c)) <= 0) continue; // reflex or flat
            bool empty = true;
            for (size_t j = 0; j < count && empty; ++j) {
                uint16_t p = ring[j];
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(px(p), py(p), px(a), py(a), px(b), py(b), px(c), py(c))) empty = false;
            }
            if (empty) ear = i;
        }
        // A degenerate polygon (self-touching or collinear) has no clean ear: cut the flattest corner.
        if (ear == count) ear = 0;
        uint16_t a = ring[(ear + count - 1) % count], b = ring[ear], c = ring[(ear + 1) % count];
        triangles_.insert(triangles_.end(), {a, b, c});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    triangles_.insert(triangles_.end(), {ring[0], ring[1], ring[2]});
    return triangles_;
}

const std::vector<std::vector<float>>& Triangulator::decompose(const std::vector<float>& vertices,
                                                               const std::vector<uint16_t>& triangles) {
    polygons_.clear();
    std::vector<std::vector<uint16_t>> polys;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<uint16_t> poly{triangles[t], triangles[t + 1], triangles[t + 2]};
        const float* v = vertices.data();
        if (cross(v[poly[0] * 2], v[poly[0] * 2 + 1], v[poly[1] * 2], v[poly[1] * 2 + 1], v[poly[2] * 2],
                  v[poly[2] * 2 + 1]) < 0)
            std::swap(poly[1], poly[2]);
        polys.push_back(std::move(poly));
    }
    // Merge neighbours across a shared edge while the union stays convex.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < polys.size() && !merged; ++i) {
            for (size_t j = i + 1; j < polys.size() && !merged; ++j) {
                const auto& A = polys[i];
                const auto& B = polys[j];
                for (size_t ea = 0; ea < A.size() && !merged; ++ea) {
                    uint16_t u = A[ea], w = A[(ea + 1) % A.size()];
                    auto it = std::find(B.begin(), B.end(), w);
                    if (it == B.end()) continue;
                    size_t eb = static_cast<size_t>(it - B.begin());
                    if (B[(eb + 1) % B.size()] != u) continue;
                    // Walk A from w round to u, then B's vertices strictly between u and w.
                    std::vector<uint16_t> joined;
                    for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(ea + 1 + k) % A.size()]);
                    for (size_t k = 2; k < B.size(); ++k) joined.push_back(B[(eb + k) % B.size()]);
                    if (!isConvex(joined, vertices)) continue;
                    polys[i] = std::move(joined);
                    polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
    for (const auto& poly : polys) {
        std::vector<float> out;
        for (uint16_t index : poly) out.insert(out.end(), {vertices[index * 2], vertices[index * 2 + 1]});
        polygons_.push_back(std::move(out));
    }
    return polygons_;
}

} // namespace spine
