/*
 * Runs polygons of different shapes through triangulation and then convex decomposition, and
 * judges both by geometry instead of exact output. Areas must add up to that of the polygon, and
 * the parts must be convex, counter-clockwise and few enough. The triangles from the first stage
 * are the input of the second.
 */
#include "spine/Triangulator.h"
#include "spine/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spine;

namespace {

// Signed shoelace area of a flat x, y list: positive for counter-clockwise, negative for
// clockwise. j trails i and starts at the last vertex, which includes the closing edge. The
// clockwise square below sums to -200 and so gives -100.
float area(const std::vector<float>& v) {
    float a = 0;
    size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) a += v[j * 2] * v[i * 2 + 1] - v[i * 2] * v[j * 2 + 1];
    return a / 2;
}

std::vector<float> star(int points, float outer, float inner) {
    std::vector<float> v;
    for (int i = 0; i < points * 2; ++i) {
        // Even vertices lie on the outer radius and odd ones on the inner, so 5 points give 10
        // vertices spaced Pi / 5 apart.
        float r = i % 2 ? inner : outer, t = static_cast<float>(i) * MathUtil::Pi / static_cast<float>(points);
        v.insert(v.end(), {r * MathUtil::cos(t), r * MathUtil::sin(t)});
    }
    return v;
}

// A comb: a base with many narrow teeth, so most vertices are reflex.
std::vector<float> comb(int teeth) {
    // Walks the base left to right, then the teeth right to left. comb(2) gives (0,0) (4,0) (4,10)
    // (3,10) (3,1) (2,1) (2,10) (1,10) (1,1).
    std::vector<float> v{0, 0, static_cast<float>(teeth * 2), 0};
    for (int i = teeth - 1; i >= 0; --i) {
        float x = static_cast<float>(i * 2);
        v.insert(v.end(), {x + 2, 10, x + 1, 10, x + 1, 1, x, 1});
    }
    v.resize(v.size() - 2); // the last tooth ends on the start point
    return v;
}

TEST(Triangulator, CoversThePolygonWithTrianglesAndConvexParts) {
    struct Case {
        const char* name;
        std::vector<float> polygon;
        // An upper bound, not an exact count: the comb may use one part per tooth plus one for the
        // base, hence 301.
        size_t maxParts;
    };
    std::vector<float> circle;
    for (int i = 0; i < 2000; ++i) {
        float t = static_cast<float>(i) * 2 * MathUtil::Pi / 2000;
        circle.insert(circle.end(), {100 * MathUtil::cos(t), 100 * MathUtil::sin(t)});
    }
    std::vector<float> clockwiseSquare{0, 0, 0, 10, 10, 10, 10, 0};
    const Case cases[] = {
        {"clockwise square", clockwiseSquare, 1},
        {"L", {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20}, 2},
        {"star", star(5, 10, 4), 6},
        {"circle of 2000 points", circle, 1},
        {"comb of 300 teeth", comb(300), 301},
    };
    Triangulator triangulator;
    for (const Case& c : cases) {
        const std::vector<uint16_t> triangles = triangulator.triangulate(c.polygon);
        size_t n = c.polygon.size() / 2;
        // A simple polygon of n vertices splits into n - 2 triangles of three indices, so the L
        // with 6 vertices needs 12. A mismatch ends the whole test, including the remaining cases.
        ASSERT_EQ(triangles.size(), (n - 2) * 3) << c.name;
        float covered = 0;
        for (size_t t = 0; t < triangles.size(); t += 3) {
            std::vector<float> tri;
            for (int k = 0; k < 3; ++k)
                tri.insert(tri.end(), {c.polygon[triangles[t + k] * 2u], c.polygon[triangles[t + k] * 2u + 1]});
            covered += std::fabs(area(tri));
        }
        float expected = std::fabs(area(c.polygon));
        // A gap lowers the sum and an overlap raises it. The tolerance scales with the polygon:
        // 0.03 for the L, whose area is 300.
        EXPECT_NEAR(covered, expected, expected * 1e-4f) << c.name;

        const auto& parts = triangulator.decompose(c.polygon, triangles);
        EXPECT_LE(parts.size(), c.maxParts) << c.name;
        float partsArea = 0;
        for (const auto& part : parts) {
            float a = area(part);
            EXPECT_GT(a, 0) << c.name << ": parts are counter-clockwise";
            partsArea += a;
            size_t m = part.size() / 2;
            for (size_t i = 0; i < m; ++i) {
                size_t j = (i + 1) % m, k = (i + 2) % m;
                // Cross product of two consecutive edges, positive for a left turn. The small
                // negative allowance below lets nearly straight corners pass despite float
                // rounding.
                float turn = (part[j * 2] - part[i * 2]) * (part[k * 2 + 1] - part[j * 2 + 1]) -
                             (part[j * 2 + 1] - part[i * 2 + 1]) * (part[k * 2] - part[j * 2]);
                EXPECT_GE(turn, -1e-3f) << c.name << ": part is convex";
            }
        }
        EXPECT_NEAR(partsArea, expected, expected * 1e-4f) << c.name;
    }
}

} // namespace
