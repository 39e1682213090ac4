// The software renderer's triangle cutting, without SDL: pieces stay inside the visible box and one
// tile each, cover what they replace, and neighbours keep meeting at shared vertices.
#include "backend/sdl/TriangleTiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

using stage::TileVertex;
using stage::TriangleTiler;

TileVertex vtx(float x, float y, uint8_t r = 255, float u = 0, float v = 0) {
    TileVertex t;
    t.x = x, t.y = y, t.r = r, t.g = t.b = t.a = 255, t.u = u, t.v = v;
    return t;
}

double area(const TileVertex& a, const TileVertex& b, const TileVertex& c) {
    return std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) / 2;
}

double totalArea(const std::vector<TileVertex>& v) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) sum += area(v[i], v[i + 1], v[i + 2]);
    return sum;
}

TEST(TriangleTiler, CrossingIsOnTheLineTheSameFromEitherEndAndMixesLinearly) {
    const TileVertex a = vtx(10, 20, 0, 0, 0), b = vtx(310, 80, 200, 1, 0.5f);
    const TileVertex ab = stage::edgeCrossing(a, b, 0, 256), ba = stage::edgeCrossing(b, a, 0, 256);
    EXPECT_EQ(ab.x, 256.f);
    EXPECT_EQ(ab.x, ba.x);
    EXPECT_EQ(ab.y, ba.y);
    EXPECT_EQ(ab.u, ba.u);
    const float t = (256.f - 10) / 300;
    EXPECT_NEAR(ab.y, 20 + 60 * t, 1e-3);
    EXPECT_NEAR(ab.u, t, 1e-5);
    EXPECT_NEAR(ab.v, 0.5f * t, 1e-5);
    EXPECT_EQ(ab.r, static_cast<uint8_t>(std::lround(200 * t)));
}

TEST(TriangleTiler, SmallTrianglesInOneTilePassUnchanged) {
    TriangleTiler tiler;
    tiler.setVisibleBox(-1, -1, 1921, 1081);
    tiler.add(vtx(300, 300, 1), vtx(400, 310, 2), vtx(350, 500, 3));
    ASSERT_EQ(tiler.vertices().size(), 3u);
    EXPECT_EQ(tiler.vertices()[0].x, 300.f);
    EXPECT_EQ(tiler.vertices()[1].r, 2);
    EXPECT_EQ(tiler.vertices()[2].y, 500.f);
}

// A rectangle hanging past the box on every side, as two triangles: the pieces cover exactly the part
// inside the box, each inside one tile.
TEST(TriangleTiler, BigTrianglesAreCutToTheBoxAndTheTiles) {
    TriangleTiler tiler;
    tiler.setVisibleBox(0, 0, 1000, 500);
    const TileVertex tl = vtx(-100, -100), tr = vtx(1100, -100), br = vtx(1100, 600), bl = vtx(-100, 600);
    tiler.add(tl, tr, br);
    tiler.add(tl, br, bl);
    const auto& v = tiler.vertices();
    ASSERT_EQ(v.size() % 3, 0u);
    EXPECT_NEAR(totalArea(v), 1000.0 * 500.0, 1.0);
    constexpr float tile = TriangleTiler::kTile;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        // The tile of the piece's centre holds all of its corners.
        const float cx = (v[i].x + v[i + 1].x + v[i + 2].x) / 3, cy = (v[i].y + v[i + 1].y + v[i + 2].y) / 3;
        const float tx = std::floor(cx / tile) * tile, ty = std::floor(cy / tile) * tile;
        for (std::size_t k = i; k < i + 3; ++k) {
            EXPECT_TRUE(v[k].x >= std::max(tx, 0.f) && v[k].x <= std::min(tx + tile, 1000.f)) << "piece " << i / 3;
            EXPECT_TRUE(v[k].y >= std::max(ty, 0.f) && v[k].y <= std::min(ty + tile, 500.f)) << "piece " << i / 3;
        }
    }
}

// Two triangles sharing a long slanted edge: the vertices their pieces put on that edge are the same
// points, so no piece of one has a corner in the middle of a piece edge of the other.
TEST(TriangleTiler, NeighboursMeetAtTheSameCutPoints) {
    const TileVertex a = vtx(13.3f, 7.9f), b = vtx(1290.7f, 905.1f); // the shared edge
    const TileVertex left = vtx(40.2f, 1010.6f), right = vtx(1250.4f, 20.8f);
    auto onEdge = [&](const TriangleTiler& t) {
        std::set<std::pair<float, float>> points;
        const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        for (const TileVertex& v : t.vertices()) {
            const double cross = (double(b.x) - a.x) * (double(v.y) - a.y) - (double(b.y) - a.y) * (double(v.x) - a.x);
            if (std::abs(cross) / len < 1e-3) points.insert({v.x, v.y});
        }
        return points;
    };
    TriangleTiler one, other;
    one.setVisibleBox(-1, -1, 1921, 1081);
    other.setVisibleBox(-1, -1, 1921, 1081);
    one.add(a, b, left);
    other.add(b, a, right);
    const auto p = onEdge(one), q = onEdge(other);
    EXPECT_GT(p.size(), 4u) << "the edge crosses several tile lines";
    EXPECT_EQ(p, q);
}

TEST(TriangleTiler, BrokenAndOutsideTrianglesGiveNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        TileVertex a, b, c;
        bool nothing; // else: whatever comes out is numeric
    } cases[] = {
        {"not a number", vtx(nan, 0), vtx(60, 0), vtx(60, 60), true},
        {"infinite", vtx(0, 0), vtx(inf, 0), vtx(60, 60), true},
        {"near the float range", vtx(-3e38f, 10), vtx(3e38f, 20), vtx(0, 3e38f), false},
        {"left of the box", vtx(-500, 0), vtx(-100, 0), vtx(-300, 400), true},
        {"below the box", vtx(0, 700), vtx(100, 700), vtx(50, 900), true},
    };
    for (const auto& c : cases) {
        TriangleTiler tiler;
        tiler.setVisibleBox(0, 0, 640, 480);
        tiler.add(c.a, c.b, c.c);
        for (const TileVertex& v : tiler.vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.what;
        if (c.nothing) {
            EXPECT_TRUE(tiler.empty()) << c.what;
        }
    }
}

} // namespace
