// Offscreen software rendering: needs no display (the software renderer never opens a window).
#include "backend/sdl/SdlRenderer.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace stage;

struct Px {
    int r, g, b, a;
};

// The two triangles of quad `v` (corners in order round it), textured.
DrawCommand quadCommand(Texture* tex, const std::array<Vertex, 4>& v) {
    static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawCommand c;
    c.texture = tex;
    c.vertices = v.data();
    c.vertexCount = 4;
    c.indices = idx;
    c.indexCount = 6;
    return c;
}

class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        r = SdlRenderer::createOffscreen(64, 64);
        ASSERT_TRUE(r);
        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTex = r->createTextureFromPixels(1, 1, white, false, "white");
        ASSERT_TRUE(whiteTex);
    }

    void begin(Color4B clear) { r->beginFrame({64, 64}, {64, 64}, Color4F(clear)); }

    // A quad covering world rect (x, y, w, h), in one colour.
    void quad(Rect rc, Color4B col, BlendMode blend = BlendMode::Normal, Texture* tex = nullptr, bool grey = false) {
        std::array<Vertex, 4> v{};
        float xs[4] = {rc.getMinX(), rc.getMaxX(), rc.getMaxX(), rc.getMinX()};
        float ys[4] = {rc.getMinY(), rc.getMinY(), rc.getMaxY(), rc.getMaxY()};
        for (int i = 0; i < 4; ++i) v[i] = Vertex{xs[i], ys[i], i == 1 || i == 2 ? 1.f : 0.f, i >= 2 ? 0.f : 1.f, col};
        const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        DrawCommand c;
        c.texture = tex ? tex : whiteTex.get();
        c.vertices = v.data();
        c.vertexCount = 4;
        c.indices = idx;
        c.indexCount = 6;
        c.blend = blend;
        c.grey = grey;
        r->draw(c);
    }

    // Pixel at world point (x, y), y up.
    Px at(int x, int y) {
        if (img.isEmpty()) img = r->readPixels();
        const uint8_t* p = img.at(x, 63 - y);
        return {p[0], p[1], p[2], p[3]};
    }

    void expectNear(Px got, Px want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
        EXPECT_NEAR(got.a, want.a, 3) << what;
    }

    std::unique_ptr<SdlRenderer> r;
    RefPtr<Texture> whiteTex;
    Image img;
};

TEST_F(SdlRendererTest, BlendModesMatchTheirFormulas) {
    struct Case {
        const char* name;
        BlendMode mode;
        Color4B dst, src;
        Px want;
    };
    const Case cases[] = {
        {"normal half red over blue", BlendMode::Normal, {0, 0, 200, 255}, {255, 0, 0, 128}, {128, 0, 100, 255}},
        {"additive half red over blue", BlendMode::Additive, {0, 0, 200, 255}, {255, 0, 0, 128}, {128, 0, 200, 255}},
        {"additive saturates", BlendMode::Additive, {200, 200, 200, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"multiply opaque", BlendMode::Multiply, {200, 200, 200, 255}, {255, 128, 0, 255}, {200, 100, 0, 255}},
        // Half-transparent multiply must fade towards the destination, not brighten it.
        {"multiply half", BlendMode::Multiply, {200, 200, 200, 255}, {255, 0, 0, 128}, {200, 100, 100, 255}},
        {"screen opaque", BlendMode::Screen, {100, 100, 100, 255}, {128, 128, 128, 255}, {178, 178, 178, 255}},
        {"screen black is neutral", BlendMode::Screen, {90, 10, 200, 255}, {0, 0, 0, 255}, {90, 10, 200, 255}},
    };
    for (const Case& c : cases) {
        img = Image();
        begin(c.dst);
        quad({8, 8, 32, 32}, c.src, c.mode);
        r->endFrame();
        expectNear(at(20, 20), c.want, c.name);
        expectNear(at(50, 50), {c.dst.r, c.dst.g, c.dst.b, 255}, c.name);
    }
}

TEST_F(SdlRendererTest, WorldIsYUpAndScaledToThePixelFrame) {
    r->beginFrame({32, 32}, {64, 64}, Color4F(0, 0, 0, 1));
    quad({0, 0, 8, 8}, {255, 0, 0, 255}); // bottom-left 8 points = 16 pixels
    r->endFrame();
    expectNear(at(2, 2), {255, 0, 0, 255}, "bottom-left is drawn");
    expectNear(at(14, 14), {255, 0, 0, 255}, "scaled by two");
    expectNear(at(2, 60), {0, 0, 0, 255}, "top-left is not");
}

TEST_F(SdlRendererTest, ClipsNestAndIntersect) {
    begin({0, 0, 0, 255});
    r->pushClip({0, 0, 32, 64});
    r->pushClip({16, 0, 48, 32}); // intersection: x 16..32, y 0..32
    quad({0, 0, 64, 64}, {0, 255, 0, 255});
    r->popClip();
    quad({0, 40, 64, 24}, {0, 0, 255, 255}); // outer clip only: x 0..32
    r->popClip();
    r->pushClip({70, 70, 10, 10}); // off-frame: nothing at all
    quad({0, 0, 64, 64}, {255, 0, 0, 255});
    r->popClip();
    r->endFrame();
    expectNear(at(20, 10), {0, 255, 0, 255}, "inside both clips");
    expectNear(at(10, 10), {0, 0, 0, 255}, "outside the inner clip");
    expectNear(at(40, 10), {0, 0, 0, 255}, "outside the outer clip");
    expectNear(at(10, 50), {0, 0, 255, 255}, "after pop only the outer clip holds");
    expectNear(at(40, 50), {0, 0, 0, 255}, "outer clip still cuts");
}

TEST_F(SdlRendererTest, ExactBlendsHonourTheClip) {
    begin({100, 100, 100, 255});
    r->pushClip({0, 0, 16, 64});
    quad({0, 0, 64, 64}, {128, 128, 128, 255}, BlendMode::Screen);
    r->popClip();
    r->endFrame();
    expectNear(at(8, 8), {178, 178, 178, 255}, "inside");
    expectNear(at(40, 8), {100, 100, 100, 255}, "clipped away");
}

TEST_F(SdlRendererTest, GreyLookAndPremultipliedTextures) {
    const uint8_t red[4] = {255, 0, 0, 255};
    auto redTex = r->createTextureFromPixels(1, 1, red, false, "red");
    const uint8_t halfRedPremul[4] = {128, 0, 0, 128};
    auto premul = r->createTextureFromPixels(1, 1, halfRedPremul, true, "premul");
    ASSERT_TRUE(redTex && premul);
    EXPECT_TRUE(premul->hasPremultipliedAlpha());
    begin({0, 0, 0, 255});
    quad({0, 0, 32, 32}, Color4B::WHITE, BlendMode::Normal, redTex.get(), true);
    quad({32, 0, 32, 32}, Color4B::WHITE, BlendMode::Normal, redTex.get(), false);
    quad({0, 32, 32, 32}, Color4B::WHITE, BlendMode::Normal, premul.get());
    r->endFrame();
    Px g = at(10, 10);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    EXPECT_NEAR(g.r, 77, 3);
    expectNear(at(40, 10), {255, 0, 0, 255}, "same texture without the grey look");
    expectNear(at(10, 40), {128, 0, 0, 255}, "premultiplied texel is not darkened twice");
}

TEST_F(SdlRendererTest, BadInputGivesNullAndTexturesOutliveTheRenderer) {
    EXPECT_FALSE(r->createTextureFromFile("/nonexistent/picture.png"));
    EXPECT_FALSE(r->createTextureFromPixels(0, 4, nullptr, false, "empty"));
    EXPECT_FALSE(SdlRenderer::createOffscreen(0, 10));
    RefPtr<Texture> keep = whiteTex;
    r.reset();
    EXPECT_EQ(keep->getPixelsWide(), 1); // still a valid object
}

} // namespace

namespace {

TEST_F(SdlRendererTest, FramesDrawnWithRasterisingOffLeaveTheLastPicture) {
    begin(Color4B(0, 0, 255, 255));
    quad(Rect(0, 0, 32, 32), Color4B(255, 0, 0, 255));
    r->endFrame();
    r->setRasterizing(false);
    begin(Color4B(0, 255, 0, 255));
    quad(Rect(32, 32, 32, 32), Color4B(255, 255, 255, 255));
    r->endFrame();
    EXPECT_EQ(r->getDrawCalls(), 1) << "still counted";
    expectNear(at(10, 10), {255, 0, 0, 255}, "the first frame's quad");
    expectNear(at(50, 50), {0, 0, 255, 255}, "the first frame's clear colour");
}

} // namespace

namespace {

// Upright quads that fill the frame go through a different path in SDL's software renderer than
// smaller ones; the picture must land the same way.
TEST_F(SdlRendererTest, FrameFillingPicturesKeepTheirColumnsAndRows) {
    std::vector<uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[static_cast<std::size_t>((y * 64 + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 8), p[2] = 0, p[3] = 255;
        }
    auto tex = r->createTextureFromPixels(64, 32, px.data(), false, "columns");
    ASSERT_TRUE(tex);
    begin(Color4B(0, 0, 0, 255));
    quad(Rect(0, 0, 64, 64), Color4B(255, 255, 255, 255), BlendMode::Normal, tex.get());
    r->endFrame();
    for (int x : {2, 20, 40, 61})
        for (int y : {3, 30, 60}) {
            // World y up; picture row 0 at the top.
            const int row = (63 - y) / 2;
            Px got = at(x, y);
            EXPECT_NEAR(got.r, x * 4, 6) << x << "," << y;
            EXPECT_NEAR(got.g, row * 8, 10) << x << "," << y;
        }
}

} // namespace

namespace {

// SDL's software triangle filler crashes on triangles of about a million pixels and misplaces the
// texture on big ones that leave the frame: a frame-sized picture, turned a little or hanging off
// the edge, must come out whole.
TEST(SdlRendererBigTriangles, FrameSizedPicturesTurnedOrHangingOffTheEdge) {
    auto r = SdlRenderer::createOffscreen(1920, 1080);
    ASSERT_TRUE(r);
    std::vector<uint8_t> px(256 * 4);
    for (int x = 0; x < 256; ++x)
        px[static_cast<std::size_t>(x * 4)] = static_cast<uint8_t>(x), px[static_cast<std::size_t>(x * 4 + 3)] = 255;
    auto tex = r->createTextureFromPixels(256, 1, px.data(), false, "ramp");
    ASSERT_TRUE(tex);
    struct Case {
        const char* what;
        float x0, width, turnDegrees;
    } cases[] = {{"turned", 0, 1920, 0.5f}, {"hanging off both sides", -240, 2400, 0}};
    for (const auto& c : cases) {
        const float rad = c.turnDegrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        auto at = [&](float x, float y) { // turned about the frame's centre
            float dx = x - 960, dy = y - 540;
            return std::array<float, 2>{960 + dx * cs - dy * sn, 540 + dx * sn + dy * cs};
        };
        const float xs[4] = {c.x0, c.x0 + c.width, c.x0 + c.width, c.x0};
        const float ys[4] = {-20, -20, 1100, 1100};
        std::array<Vertex, 4> v{};
        for (int i = 0; i < 4; ++i) {
            auto p = at(xs[i], ys[i]);
            v[static_cast<std::size_t>(i)] = Vertex{p[0], p[1], i == 1 || i == 2 ? 1.f : 0.f, i >= 2 ? 0.f : 1.f,
                                                    Color4B::WHITE};
        }
        const DrawCommand cmd = quadCommand(tex.get(), v);
        r->beginFrame({1920, 1080}, {1920, 1080}, Color4F(0, 0, 1, 1));
        r->draw(cmd);
        r->endFrame();
        Image img = r->readPixels();
        for (float f : {0.2f, 0.5f, 0.8f}) {
            const float x = c.x0 + f * c.width;
            if (x < 0 || x >= 1920) continue;
            const uint8_t* p = img.at(static_cast<int>(x), 540);
            EXPECT_NEAR(p[0], f * 255, 8) << c.what << " at " << f;
            EXPECT_EQ(p[2], 0) << c.what << ": nothing of the clear colour shows through";
        }
    }
}

} // namespace

namespace {

TEST_F(SdlRendererTest, TrianglesWithBrokenCoordinatesAreSkipped) {
    const float nan = std::nanf(""), inf = INFINITY;
    begin(Color4B(0, 0, 0, 255));
    for (float bad : {nan, inf, -inf}) {
        std::array<Vertex, 3> v{Vertex{bad, 0, 0, 0, Color4B::WHITE}, Vertex{60, 0, 1, 0, Color4B::WHITE},
                                Vertex{60, 60, 1, 1, Color4B::WHITE}};
        const uint16_t idx[3] = {0, 1, 2};
        DrawCommand c;
        c.texture = whiteTex.get();
        c.vertices = v.data();
        c.vertexCount = 3;
        c.indices = idx;
        c.indexCount = 3;
        r->draw(c);
    }
    quad(Rect(0, 0, 8, 8), Color4B(0, 255, 0, 255)); // later draws still land
    r->endFrame();
    expectNear(at(50, 20), {0, 0, 0, 255}, "nothing of the broken triangles");
    expectNear(at(4, 4), {0, 255, 0, 255}, "the next quad");
}

} // namespace

namespace {

// Pictures from files keep no copy of their pixels; the grey twin reads the file again.
TEST_F(SdlRendererTest, GreyTwinOfAPictureFromAFile) {
    Image picture(2, 2);
    for (int i = 0; i < 4; ++i) {
        uint8_t* p = picture.pixels().data() + i * 4;
        p[0] = 200, p[1] = 40, p[2] = 90, p[3] = 255;
    }
    const std::string path = support::uniqueTempPath("grey_twin.png");
    ASSERT_TRUE(picture.savePng(path));
    auto tex = r->createTextureFromFile(path);
    ASSERT_TRUE(tex);
    begin(Color4B(0, 0, 0, 255));
    quad(Rect(0, 0, 32, 64), Color4B::WHITE, BlendMode::Normal, tex.get());
    quad(Rect(32, 0, 32, 64), Color4B::WHITE, BlendMode::Normal, tex.get(), true);
    r->endFrame();
    std::remove(path.c_str());
    expectNear(at(10, 30), {200, 40, 90, 255}, "in colour");
    const int grey = (200 * 77 + 40 * 150 + 90 * 29 + 128) >> 8;
    expectNear(at(50, 30), {grey, grey, grey, 255}, "in grey");
}

} // namespace

namespace {

// A big magnified region that hangs a thousand pixels off the frame's left edge at a scale whose crop falls
// between texels (a scrolled map background): what shows must be the region's own right-hand end, in
// place, whether the region lies plain or turned in its page, and inside a clip as well.
TEST(SdlRendererOffFrame, RegionHangingFarOverTheEdgeShowsItsOwnTexels) {
    constexpr int frame = 64, len = 980, thick = 960, page = 1024, side = 1000;
    constexpr float scale = 1.08f, x0 = -1000.3f, x1 = x0 + len * scale, y0 = -480.2f, y1 = y0 + thick * scale;
    auto r = SdlRenderer::createOffscreen(frame, frame);
    ASSERT_TRUE(r);
    // Red ramps along the region's length; the rest of the page is green, so a read from the wrong
    // place shows.
    auto red = [](float t) { return (t - 0.5f) * 255.f / (len - 1); };
    struct Case {
        const char* what;
        int turn; // 0 plain; 1 runs down the page, -1 up it
        bool clipped;
    } cases[] = {{"plain", 0, false},         {"turned", 1, false},         {"turned back", -1, false},
                 {"plain, clipped", 0, true}, {"turned, clipped", 1, true}, {"turned back, clipped", -1, true}};
    for (const auto& c : cases) {
        const bool turned = c.turn != 0;
        const int tw = turned ? side : page, th = turned ? page : side;
        std::vector<uint8_t> px(static_cast<std::size_t>(tw * th * 4));
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                // Turned, the region's texel i along its length lies at row i (or len - 1 - i).
                const int along = !turned ? x : c.turn > 0 ? y : len - 1 - y, across = turned ? x : y;
                const bool inside = along >= 0 && along < len && across < thick;
                uint8_t* p = &px[static_cast<std::size_t>((y * tw + x) * 4)];
                p[0] = inside ? static_cast<uint8_t>(along * 255 / (len - 1)) : 0;
                p[1] = inside ? 0 : 255, p[2] = 90, p[3] = 255;
            }
        auto tex = r->createTextureFromPixels(tw, th, px.data(), false, "page");
        ASSERT_TRUE(tex);
        const float uEnd = static_cast<float>(len) / page, vEnd = static_cast<float>(thick) / side;
        // Corners bottom-left, bottom-right, top-right, top-left; v = 0 is the page's top row.
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        std::array<Vertex, 4> v{};
        for (int i = 0; i < 4; ++i) {
            const float along = i == 1 || i == 2 ? 1.f : 0.f, top = i >= 2 ? 1.f : 0.f;
            const float u = turned ? (1 - top) * vEnd : along * uEnd;
            const float vv = !turned ? (1 - top) * vEnd : c.turn > 0 ? along * uEnd : (1 - along) * uEnd;
            v[static_cast<std::size_t>(i)] = Vertex{xs[i], ys[i], u, vv, Color4B::WHITE};
        }
        const DrawCommand cmd = quadCommand(tex.get(), v);
        r->beginFrame({frame, frame}, {frame, frame}, Color4F(0, 0, 0, 1));
        if (c.clipped) r->pushClip(Rect(0, 16, 40, 40));
        r->draw(cmd);
        if (c.clipped) r->popClip();
        r->endFrame();
        const Image img = r->readPixels();
        const int row = frame - 1 - static_cast<int>((y0 + y1) / 2);
        for (int x = 0; x < frame; x += 3) {
            const uint8_t* p = img.at(x, row);
            if (c.clipped && x >= 40) {
                EXPECT_EQ(p[2], 0) << c.what << ": nothing past the clip at x " << x;
                continue;
            }
            if (x + 0.5f >= x1) continue;
            EXPECT_NEAR(p[0], red((x + 0.5f - x0) / scale), 3) << c.what << " at x " << x;
            EXPECT_EQ(p[1], 0) << c.what << ": read outside the region at x " << x;
            EXPECT_EQ(p[2], 90) << c.what << " at x " << x;
        }
    }
}

} // namespace

namespace {

// Big triangles are drawn in pieces; the pieces of neighbouring triangles must meet without a crack of
// unpainted pixels. A one-colour picture bigger than the frame, turned and moved by odd amounts, must
// cover every pixel.
TEST(SdlRendererBigTriangles, PiecesOfBigTrianglesLeaveNoCracks) {
    constexpr int frame = 600;
    auto r = SdlRenderer::createOffscreen(frame, frame);
    ASSERT_TRUE(r);
    const uint8_t white[4] = {255, 255, 255, 255};
    auto tex = r->createTextureFromPixels(1, 1, white, false, "white");
    ASSERT_TRUE(tex);
    struct Case {
        float turnDegrees, dx, dy;
    } cases[] = {{0.f, -390.3f, 7.7f}, {3.f, -313.37f, -95.1f}, {17.f, 61.9f, -333.3f}, {-41.f, -7.21f, 12.5f}};
    for (const auto& c : cases) {
        const float rad = c.turnDegrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        const float xs[4] = {-900, 1500, 1500, -900}, ys[4] = {-900, -900, 1500, 1500};
        std::array<Vertex, 4> v{};
        for (int i = 0; i < 4; ++i) {
            const float x = xs[i] - 300, y = ys[i] - 300; // turned about the frame's centre
            v[static_cast<std::size_t>(i)] = Vertex{300 + c.dx + x * cs - y * sn, 300 + c.dy + x * sn + y * cs,
                                                    i == 1 || i == 2 ? 1.f : 0.f, i >= 2 ? 0.f : 1.f,
                                                    Color4B(200, 120, 40, 255)};
        }
        const DrawCommand cmd = quadCommand(tex.get(), v);
        r->beginFrame({frame, frame}, {frame, frame}, Color4F(0, 0, 0, 1));
        r->draw(cmd);
        r->endFrame();
        const Image img = r->readPixels();
        int unpainted = 0;
        for (int y = 0; y < frame; ++y)
            for (int x = 0; x < frame; ++x) unpainted += img.at(x, y)[0] != 200;
        EXPECT_EQ(unpainted, 0) << "turned " << c.turnDegrees << ", moved " << c.dx << "," << c.dy;
    }
}

} // namespace
