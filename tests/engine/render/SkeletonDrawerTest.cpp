/*
 * Checks the geometry, colours, textures and blend modes a skeleton node sends to the renderer. A
 * capturing renderer stands behind the texture cache and copies each draw command, so tests can
 * measure vertices after the frame. The usual path is to write or pick skeleton files, create a
 * node, visit it once between the start and end of a frame, and inspect the captured draws. The
 * renderer must be set on the texture cache before drawing, since textures are made through it.
 */
#include "../SkeletonFiles.h"
#include "support/ReferenceData.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SkeletonAnimation.h"

#include "spine/AnimationState.h"
#include "spine/Skeleton.h"
#include "support/LogCapture.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using stage::BlendMode;
using stage::SkeletonAnimation;

/// Keeps every vertex of every draw, and what textures were made from.
class CapturingRenderer : public stage::Renderer {
  public:
    struct Draw {
        std::string texture;
        bool premultiplied = false;
        BlendMode blend = BlendMode::Normal;
        bool grey = false;
        // Stays 0 for a draw without a texture, a value the tests never give to a renderer.
        int madeBy = 0; ///< generation of the renderer that made the texture
        std::vector<stage::Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    explicit CapturingRenderer(int generation = 1) : generation_(generation) {}
    class Tex : public stage::Texture {
      public:
        // The generation is stored in the texture because an address alone cannot tell two
        // renderers apart when one replaces the other in the same storage.
        Tex(int w, int h, bool pma, std::string path, int gen) : Texture(w, h, pma, std::move(path)), generation(gen) {}
        int generation;
    };

    // Decodes the PNG only to learn its size and to fail with null when it cannot be read. The
    // pixels are dropped, and the texture is built with premultiplied alpha off.
    stage::RefPtr<stage::Texture> createTextureFromFile(const std::string& fullPath) override {
        stage::Image image;
        if (!image.loadPngFile(fullPath)) return nullptr;
        return stage::RefPtr<stage::Texture>::adopt(
            new Tex(image.getWidth(), image.getHeight(), false, fullPath, generation_));
    }
    // Ignores the pixels but keeps the caller's premultiplied flag and name, so tests can
    // recognise generated textures such as the "(dark)" one.
    stage::RefPtr<stage::Texture> createTextureFromPixels(int w, int h, const uint8_t*, bool pma,
                                                          const std::string& name) override {
        return stage::RefPtr<stage::Texture>::adopt(new Tex(w, h, pma, name, generation_));
    }
    // Clearing here means the list holds just the latest frame, and it stays readable after
    // endFrame.
    void beginFrame(stage::Size, stage::Size, stage::Color4F) override { draws.clear(); }
    void draw(const stage::DrawCommand& c) override {
        Draw d;
        d.texture = c.texture ? c.texture->getPath() : "";
        d.premultiplied = c.texture && c.texture->hasPremultipliedAlpha();
        d.blend = c.blend;
        d.grey = c.grey;
        // The cast relies on every texture in the command coming from the two create methods
        // above, which build nothing but Tex.
        d.madeBy = c.texture ? static_cast<Tex*>(c.texture)->generation : 0;
        // Copied by value, so a captured draw does not depend on the command's arrays once this
        // call returns.
        d.vertices.assign(c.vertices, c.vertices + c.vertexCount);
        d.indices.assign(c.indices, c.indices + c.indexCount);
        draws.push_back(std::move(d));
    }
    void pushClip(const stage::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}

    std::vector<Draw> draws;

  private:
    int generation_;
};

class SkeletonDrawerTest : public skeltest::SkeletonFiles {
  protected:
    void SetUp() override {
        SkeletonFiles::SetUp();
        // The cache gets the address of a fixture member, so textures requested in a test carry
        // this renderer's generation unless the test sets another one.
        stage::TextureCache::getInstance()->setRenderer(&renderer);
    }
    void drawFrame(stage::Node* node) { drawFrame(node, renderer); }
    // Visits the node directly with an identity parent transform, without a scene or stage.
    // Captured positions therefore depend on nothing but the node's own transform and its
    // skeleton. Being static, it also accepts a renderer other than the fixture's.
    static void drawFrame(stage::Node* node, CapturingRenderer& r) {
        r.beginFrame({1920, 1080}, {1920, 1080}, {});
        node->visit(r, stage::AffineTransform::identity());
        r.endFrame();
    }
    /// World hull of `count` vertices of a draw from `first` (all by default).
    static stage::Rect hull(const CapturingRenderer::Draw& d, std::size_t first = 0, std::size_t count = 1u << 20) {
        // The limits start inside out so the first vertex replaces all four. With no vertices in
        // range the result has a negative size, so callers make sure there is something to
        // measure.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (std::size_t i = first; i < d.vertices.size() && i < first + count; ++i) {
            const stage::Vertex& v = d.vertices[i];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    CapturingRenderer renderer;
};

TEST_F(SkeletonDrawerTest, DrawsInDrawOrderWithColoursBlendModesDarkPassAndUVs) {
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
    node->setPosition(100, 0);
    node->setColor({255, 128, 255});
    node->setOpacity(128);
    drawFrame(node.get());

    // body + dirt1 share page and blend; dirt1's dark colour adds a pass; glow is additive.
    ASSERT_EQ(renderer.draws.size(), 3u);
    const auto& normal = renderer.draws[0];
    const auto& dark = renderer.draws[1];
    const auto& glow = renderer.draws[2];
    EXPECT_EQ(normal.texture, path("tiny.png"));
    EXPECT_EQ(normal.blend, BlendMode::Normal);
    // Two quads share this draw: 4 + 4 vertices and 6 + 6 indices. Vertices 0 to 3 belong to the
    // body and 4 to 7 to dirt1.
    ASSERT_EQ(normal.vertices.size(), 8u);
    EXPECT_EQ(normal.indices.size(), 12u);
    EXPECT_EQ(dark.texture, path("tiny.png") + " (dark)");
    EXPECT_EQ(dark.blend, BlendMode::Additive);
    EXPECT_EQ(glow.blend, BlendMode::Additive);
    EXPECT_EQ(glow.texture, path("tiny.png"));

    // Box: 20 × 10 around body (10, 20), moved by the node; region "box" is the page's top-left quarter.
    const stage::Rect box = hull(normal, 0, 4);
    EXPECT_NEAR(box.origin.x, 100, 1e-3);
    EXPECT_NEAR(box.origin.y, 15, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
    // The order of corners is left open: each coordinate is compared with the nearer end of the
    // region, 0 or 0.5.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(normal.vertices[i].u, normal.vertices[i].u < 0.25f ? 0 : 0.5f, 1e-4);
        EXPECT_NEAR(normal.vertices[i].v, normal.vertices[i].v < 0.25f ? 0 : 0.5f, 1e-4);
    }
    // Colours: node tint × slot × attachment; dirt1 is at 0.5 × 0.5 alpha, dark red in its own pass.
    const stage::Color4B bodyColour = normal.vertices[0].color;
    EXPECT_EQ((std::vector<int>{bodyColour.r, bodyColour.g, bodyColour.b, bodyColour.a}),
              (std::vector<int>{255, 128, 255, 128}));
    const stage::Color4B dirtColour = normal.vertices[4].color;
    EXPECT_EQ(dirtColour.g, 128);
    // Node opacity 128 times 0.25 gives 32; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(dirtColour.a, 32, 1);
    // The dark pass is read at the same index as the normal pass, so vertex 4 is again dirt1's
    // first corner.
    const stage::Color4B darkColour = dark.vertices[4].color;
    EXPECT_EQ((std::vector<int>{darkColour.r, darkColour.g, darkColour.b}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(darkColour.a, dirtColour.a);
    // The glow sits 3 along the arm, which points up from the body.
    const stage::Rect g = hull(glow);
    // Node x 100 plus body x 10 gives 110, and the 3 units along the upward arm go into y: 20 + 3
    // = 23.
    EXPECT_NEAR(g.getMidX(), 110, 1e-3);
    EXPECT_NEAR(g.getMidY(), 23, 1e-3);
}

TEST_F(SkeletonDrawerTest, NodeRotationTurnsTheSkeletonClockwise) {
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
    node->setRotation(90);
    drawFrame(node.get());
    ASSERT_FALSE(renderer.draws.empty());
    // Body centre (10, 20) turned a quarter clockwise about the origin is (20, -10).
    const stage::Rect box = hull(renderer.draws[0], 0, 4);
    EXPECT_NEAR(box.getMidX(), 20, 1e-3);
    EXPECT_NEAR(box.getMidY(), -10, 1e-3);
    // The box is 20 wide and 10 high before the turn, so a quarter turn leaves it 10 wide.
    EXPECT_NEAR(box.size.width, 10, 1e-3);
}

TEST_F(SkeletonDrawerTest, GreyLookAndPremultipliedPages) {
    // Same picture and regions as a plain page, but the atlas marks it premultiplied, and that
    // flag has to arrive at the texture.
    write("pma.atlas", "tiny.png\nsize: 16,16\npma: true\nbox\nbounds: 0,0,8,8\ndirt\nbounds: "
                       "8,0,8,8\nspots\nbounds: 0,8,8,8\n");
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("tiny.json", "pma.atlas"));
    ASSERT_TRUE(node->isLoaded());
    node->setGreyscale(true);
    drawFrame(node.get());
    ASSERT_EQ(renderer.draws.size(), 3u);
    for (const auto& d : renderer.draws) EXPECT_TRUE(d.grey);
    EXPECT_TRUE(renderer.draws[0].premultiplied);
    // Straight colours reach the renderer even from premultiplied pages.
    const stage::Color4B dirtColour = renderer.draws[0].vertices[4].color;
    // Red stays at 255 while alpha is 0.25 × 255, about 64. A colour multiplied by its alpha would
    // show red near 64 as well.
    EXPECT_EQ(dirtColour.r, 255);
    EXPECT_NEAR(dirtColour.a, 64, 1);
}

TEST_F(SkeletonDrawerTest, PagesFollowTheRendererEvenOneAtTheSameAddress) {
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithData(
        stage::SkeletonDataCache::getInstance()->getSkeletonData("tiny.json", "tiny.atlas")));
    std::optional<CapturingRenderer> r;
    for (int generation : {1, 2}) {
        // emplace destroys the old renderer and builds the next in the same storage, so comparing
        // renderer pointers would not reveal the change. The node is kept, so its pages have to be
        // made again for generation 2.
        r.emplace(generation); // the second one lives where the first one did
        stage::TextureCache::getInstance()->setRenderer(&*r);
        drawFrame(node.get(), *r);
        ASSERT_EQ(r->draws.size(), 3u);
        for (const auto& d : r->draws) EXPECT_EQ(d.madeBy, generation) << d.texture;
        // Detached before the next emplace or the end of the test destroys the renderer, so the
        // cache never holds a pointer to a dead one.
        stage::TextureCache::getInstance()->setRenderer(nullptr);
    }
}

TEST_F(SkeletonDrawerTest, AMissingPagePictureDrawsNothingAndIsLoggedOnce) {
    // Removed before the node is created, so the picture is absent for loading as well as for both
    // frames.
    std::filesystem::remove(path("tiny.png"));
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
    ASSERT_TRUE(node->isLoaded()); // the atlas gives the page size, so the data loads
    // Capture begins after loading, so the single error counted below comes from drawing. The
    // second frame must not add another.
    support::LogCapture log;
    drawFrame(node.get());
    drawFrame(node.get());
    EXPECT_TRUE(renderer.draws.empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("tiny.png"), std::string::npos) << log.errors()[0];
}

TEST_F(SkeletonDrawerTest, ClippingCutsTrianglesToThePolygon) {
    // A clipping triangle over the left half of the box, ending at the box's slot.
    write("clip.json", R"({"skeleton": {"spine": "4.2.00"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "body", "bone": "root", "attachment": "box"}],
      "skins": [{"name": "default", "attachments": {
        "clip": {"clip": {"type": "clipping", "end": "body", "vertexCount": 4,
                          "vertices": [-10, -10, 0, -10, 0, 10, -10, 10]}},
        "body": {"box": {"width": 20, "height": 10}}}}]})");
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("clip.json", "tiny.atlas"));
    ASSERT_TRUE(node->isLoaded());
    drawFrame(node.get());
    ASSERT_EQ(renderer.draws.size(), 1u);
    const stage::Rect h = hull(renderer.draws[0]);
    // The box spans x -10 to 10 and y -5 to 5, while the polygon covers x -10 to 0 and y -10 to
    // 10. What remains is x -10 to 0 at the full height of 10.
    EXPECT_NEAR(h.origin.x, -10, 1e-3);
    EXPECT_NEAR(h.size.width, 10, 1e-3);
    EXPECT_NEAR(h.size.height, 10, 1e-3);
    // Corners created by the cut need interpolated texture coordinates. The region spans u 0 to
    // 0.5 over 20 units, so a vertex on the cut at x = 0 must have u = 0.25.
    for (const stage::Vertex& v : renderer.draws[0].vertices) EXPECT_NEAR(v.u, (v.x + 10) / 20 * 0.5f, 1e-3);
}

TEST_F(SkeletonDrawerTest, ExampleSkeletonsDrawInsideTheirBoundsWhileWalking) {
    SKIP_WITHOUT_REFERENCE_DATA();
    const std::string dir = std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref/examples/";
    struct Case {
        const char* json;
        const char* atlas;
        const char* animation;
    };
    for (const Case& c :
         {Case{"spineboy-ess.json", "spineboy.atlas", "walk"}, Case{"raptor-pro.json", "raptor.atlas", "walk"}}) {
        SCOPED_TRACE(c.json);
        stage::FileUtils::getInstance()->setResourceRoot(dir);
        stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile(c.json, c.atlas));
        ASSERT_TRUE(node->isLoaded());
        ASSERT_NE(node->setAnimation(0, c.animation, true), nullptr);
        // Half a second of walking, so the pose measured is one the animation has moved.
        for (int i = 0; i < 30; ++i) node->update(1.f / 60);
        float bx, by, bw, bh;
        // The bounds are taken after the last update and the draw follows without another, so both
        // describe the same pose. The node is left at the origin, which lets skeleton and world
        // coordinates be compared directly.
        node->getSkeleton()->getBounds(bx, by, bw, bh);
        drawFrame(node.get());
        ASSERT_FALSE(renderer.draws.empty());
        std::size_t vertices = 0;
        for (const auto& d : renderer.draws) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the page must come from the example folder.
            EXPECT_EQ(d.texture.rfind(dir, 0), 0u) << d.texture;
            vertices += d.vertices.size();
            // An index past the end would make the renderer read outside the vertex array, so this
            // stops the test instead of just recording a failure.
            for (uint16_t i : d.indices) ASSERT_LT(i, d.vertices.size());
            const stage::Rect h = hull(d);
            EXPECT_GE(h.origin.x, bx - 0.01f);
            EXPECT_GE(h.origin.y, by - 0.01f);
            EXPECT_LE(h.getMaxX(), bx + bw + 0.01f);
            EXPECT_LE(h.getMaxY(), by + bh + 0.01f);
        }
        EXPECT_GT(vertices, 40u); // a dozen parts or more
    }
}

} // namespace

// The fixture sits in an unnamed namespace of the same source file, so it can still be named here.
// The call goes straight to the animation state, which must answer an out of range track with null
// and one logged error.
TEST_F(SkeletonDrawerTest, RuntimeErrorsReachTheEngineLog) {
    stage::RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
    ASSERT_TRUE(node->isLoaded());
    support::LogCapture log;
    EXPECT_EQ(node->getState()->setAnimation(5000, "idle", true), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("track 5000 is outside"), std::string::npos) << log.errors()[0];
}
