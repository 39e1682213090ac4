/*
 * Renders posed skeletons into draw batches and checks their geometry, UVs, colours and how slots
 * are grouped. A real export is compared vertex by vertex with recorded positions. The clipping
 * tests use a small made-up scene and compare summed triangle areas instead, because the way a
 * polygon is cut up should not matter, only what it covers. A skeleton needs a world transform
 * update before it is rendered.
 */
#include "SpineFixtures.h"
#include "support/ReferenceData.h"

#include "spine/Bone.h"
#include "spine/MeshAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonRenderer.h"
#include "spine/TextureLoader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// Stands in for real textures by giving each page the address of its own array element, so a
// batch's texture can be compared by pointer. The array has four elements, which limits an atlas
// used with it to four pages. Unloading has nothing to free.
struct HandleLoader : TextureLoader {
    int handles[4] = {};
    int next = 0;
    void load(AtlasPage& page, const std::string&) override { page.rendererObject = &handles[next++]; }
    void unload(void*) override {}
};

// Takes half the absolute cross product of two edges for each triangle. Winding therefore makes no
// difference, but overlapping triangles count twice. A 40x40 image split into two triangles gives
// 800 + 800 = 1600.
float trianglesArea(const DrawBatch& batch) {
    float area = 0;
    const auto& p = batch.positions;
    for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
        // Positions are stored as x, y pairs, so a vertex index is doubled to reach its x.
        size_t a = batch.indices[i] * 2u, b = batch.indices[i + 1] * 2u, c = batch.indices[i + 2] * 2u;
        area += std::fabs((p[b] - p[a]) * (p[c + 1] - p[a + 1]) - (p[c] - p[a]) * (p[b + 1] - p[a + 1])) / 2;
    }
    return area;
}

TEST(SkeletonRenderer, SetupPoseOfAnExportIsOneBatchWithTheReferenceVertices) {
    SKIP_WITHOUT_REFERENCE_DATA();
    // Declared before the atlas so that it is destroyed after it, as the atlas was given a pointer
    // to it.
    HandleLoader textures;
    std::string error;
    auto atlas = Atlas::loadFile(examplesDir() + "/spineboy.atlas", &textures, &error);
    ASSERT_TRUE(atlas) << error;
    SkeletonJson json(*atlas);
    auto data = json.readFile(examplesDir() + "/spineboy-ess.json");
    ASSERT_TRUE(data) << json.error();
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform(Physics::Update);

    SkeletonRenderer renderer;
    const auto& batches = renderer.render(skeleton);
    ASSERT_EQ(batches.size(), 1u);
    const DrawBatch& batch = batches[0];
    EXPECT_EQ(batch.texture, atlas->pages()[0]->rendererObject);
    EXPECT_EQ(batch.blendMode, BlendMode::Normal);

    auto ref = readJson(refDir() + "/spineboy-ess-setup.json");
    // All drawn vertices in one flat list, in the recorded order. Other attachment types are left
    // out because they produce no triangles.
    std::vector<float> expected;
    for (const JsonValue& v : ref->find("setupVertices")->items())
        if (v.getString("type") == "region" || v.getString("type") == "mesh")
            for (const JsonValue& f : v.find("xy")->items()) expected.push_back(f.asFloat());
    // Has to stop the test on a mismatch, or the loop below could read past the end of the
    // expected values.
    ASSERT_EQ(batch.positions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(batch.positions[i], expected[i], 1e-3f) << i;
    EXPECT_EQ(batch.uvs.size(), batch.positions.size());
    EXPECT_EQ(batch.colors.size(), batch.vertexCount() * 4);
    EXPECT_EQ(batch.darkColors.size(), batch.vertexCount() * 4);
    for (uint16_t index : batch.indices) ASSERT_LT(index, batch.vertexCount());
}

// A 20x20 square clipping polygon over a 40x40 region centred on it, then a region after the end slot.
const char* kClipJson = R"({"skeleton":{"spine":"4.2.22"},"bones":[{"name":"root"}],
  "slots":[{"name":"clip","bone":"root","attachment":"clip"},{"name":"a","bone":"root","attachment":"img"},
           {"name":"b","bone":"root","attachment":"img","color":"ff000080","blend":"additive"},
           {"name":"c","bone":"root","attachment":"img","dark":"102030"}],
  "skins":[{"name":"default","attachments":{
    "clip":{"clip":{"type":"clipping","end":"b","vertexCount":PTS}},
    "a":{"img":{"width":40,"height":40}},"b":{"img":{"width":40,"height":40}},"c":{"img":{"width":40,"height":40}}}}]})";

// The order matters for destruction: the skeleton goes first, then its data, then the atlas.
// Moving the struct out of clipScene keeps the pointed-to objects in place, so references between
// them stay valid.
struct ClipScene {
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

ClipScene clipScene(const std::string& polygon) {
    ClipScene s;
    std::string error;
    s.atlas = Atlas::parse("p.png\nsize: 64, 64\npma: true\nimg\n  bounds: 0, 0, 40, 40\n", ".", nullptr, &error);
    std::string json = kClipJson;
    // The placeholder stands where the vertex count goes, but the text put there is the count
    // followed by the "vertices" array, so one replacement fills in both.
    json.replace(json.find("PTS"), 3, polygon);
    SkeletonJson reader(*s.atlas);
    s.data = reader.readData(json, "clip.json");
    // An ASSERT can't be used in a function that returns a value; googletest turns the exception
    // into a failure of the calling test.
    if (!s.data) throw std::runtime_error(reader.error());
    s.skeleton = std::make_unique<Skeleton>(*s.data);
    s.skeleton->updateWorldTransform(Physics::Update);
    return s;
}

TEST(SkeletonRenderer, ClipsUntilTheEndSlotAndKeepsColoursAndBlendApart) {
    struct Case {
        const char* name;
        std::string polygon;
        float area;
    };
    // The expected area is the overlap of polygon and image: 20 x 20 = 400, less 10 x 10 for the
    // L. The larger polygon covers the image completely, leaving its full 40 x 40 = 1600. The
    // clockwise square checks that vertex order does not turn the clip inside out.
    const Case cases[] = {
        {"square", R"(4,"vertices":[-10,-10,10,-10,10,10,-10,10])", 400},
        {"square clockwise", R"(4,"vertices":[-10,-10,-10,10,10,10,10,-10])", 400},
        // An L: the 20x20 square minus its top-right 10x10 quarter (concave, decomposed into convex parts).
        {"concave L", R"(6,"vertices":[-10,-10,10,-10,10,0,0,0,0,10,-10,10])", 300},
        // Wider than the image: nothing to cut.
        {"outside", R"(4,"vertices":[-50,-50,50,-50,50,50,-50,50])", 1600},
    };
    for (const Case& c : cases) {
        ClipScene scene = clipScene(c.polygon);
        SkeletonRenderer renderer;
        const auto& batches = renderer.render(*scene.skeleton);
        // a (normal), b (additive), c (normal, not clipped): blend changes split batches.
        ASSERT_EQ(batches.size(), 3u) << c.name;
        // The end slot itself is still clipped, so a and b both show the cut area and c the whole
        // image.
        EXPECT_NEAR(trianglesArea(batches[0]), c.area, 0.01f) << c.name;
        EXPECT_NEAR(trianglesArea(batches[1]), c.area, 0.01f) << c.name;
        EXPECT_NEAR(trianglesArea(batches[2]), 1600, 0.01f) << c.name;
        EXPECT_EQ(batches[1].blendMode, BlendMode::Additive);
        for (const DrawBatch& batch : batches) {
            for (size_t i = 0; i < batch.vertexCount(); ++i) {
                // UVs follow positions linearly over the 40x40 image (u = (x + 20) / 64, v grows downward).
                EXPECT_NEAR(batch.uvs[i * 2], (batch.positions[i * 2] + 20) / 64, 1e-5f) << c.name;
                // The top edge at y = 20 gives v = 0 and the bottom edge at y = -20 gives 40 / 64.
                // Vertices created by the cut must follow the same rule, or the image would shift
                // inside the clip.
                EXPECT_NEAR(batch.uvs[i * 2 + 1], (20 - batch.positions[i * 2 + 1]) / 64, 1e-5f) << c.name;
            }
        }
        // pma page: rgb premultiplied by alpha; the dark colour only where the slot has one.
        const float* color = batches[1].colors.data();
        // The slot colour is ff000080: full red times an alpha of 128 / 255 gives 128 / 255 in
        // both the red and alpha channels.
        EXPECT_NEAR(color[0], 128 / 255.f, 1e-6f);
        EXPECT_NEAR(color[3], 128 / 255.f, 1e-6f);
        EXPECT_FLOAT_EQ(color[1], 0);
        EXPECT_FLOAT_EQ(batches[0].darkColors[0], 0);
        EXPECT_NEAR(batches[2].darkColors[2], 0x30 / 255.f, 1e-6f);
        EXPECT_FLOAT_EQ(batches[2].darkColors[3], 1);
    }
}

// One scene is changed step by step, so the order counts: slot a stays transparent throughout, and
// b stays empty once it has been cleared.
TEST(SkeletonRenderer, SkipsWhatCannotBeDrawn) {
    ClipScene scene = clipScene(R"(4,"vertices":[-10,-10,10,-10,10,10,-10,10])");
    SkeletonRenderer renderer;
    scene.skeleton->findSlot("a")->color.a = 0;
    // A mesh made in code whose triangles point past its vertices.
    MeshAttachment broken("broken");
    // Three vertices of two floats each, so the valid indices are 0 to 2 and the 5 in the triangle
    // list is out of range.
    broken.vertices = {0, 0, 1, 0, 1, 1};
    broken.worldVerticesLength = 6;
    broken.regionUVs = {0, 0, 1, 0, 1, 1};
    broken.triangles = {0, 1, 5};
    broken.updateRegion();
    scene.skeleton->findSlot("b")->setAttachment(&broken);
    // Only c is left: a has zero alpha and b's mesh is rejected as a whole.
    EXPECT_EQ(renderer.render(*scene.skeleton).size(), 1u);
    scene.skeleton->findSlot("b")->setAttachment(nullptr);
    const auto& batches = renderer.render(*scene.skeleton);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_NEAR(trianglesArea(batches[0]), 1600, 0.01f); // only c, after the clip ended
    // Unclipped broken meshes are left out too, wherever the bad index sits among the triangles.
    broken.vertices = {0, 0, 1, 0, 1, 1, 0, 1};
    broken.worldVerticesLength = 8;
    broken.regionUVs = {0, 0, 1, 0, 1, 1, 0, 1};
    // The UVs have been replaced, so the mesh has to work out its atlas UVs again before it is
    // drawn.
    broken.updateRegion();
    scene.skeleton->findSlot("c")->setAttachment(&broken);
    // With four vertices the first list is bad in its first triangle and the second in its last,
    // so checking only one end of the list would miss one of them.
    for (const std::vector<uint16_t>& triangles :
         {std::vector<uint16_t>{0, 1, 9, 0, 2, 3, 1, 2, 3}, std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 1, 2, 4}}) {
        broken.triangles = triangles;
        EXPECT_TRUE(renderer.render(*scene.skeleton).empty());
    }
    // The same mesh with valid indices is drawn as a unit square, which shows that the indices
    // alone caused the rejections above.
    broken.triangles = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(renderer.render(*scene.skeleton).size(), 1u);
    EXPECT_NEAR(trianglesArea(renderer.render(*scene.skeleton)[0]), 1, 1e-5f);
    scene.skeleton->color.a = 0;
    EXPECT_TRUE(renderer.render(*scene.skeleton).empty());
}

} // namespace
