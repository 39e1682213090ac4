/*
 * Checks that atlas text becomes the right regions, quads and texture coordinates, and that pages
 * get and give back their textures. The parameterised test loads packed atlases from the examples
 * folder and feeds each region through a region attachment and a mesh attachment, then compares
 * the results with reference JSON; it is skipped when that data is absent. The other tests need no
 * reference data: they parse short inline texts with a recording texture loader or with none, and
 * look at page order, older syntax, release and error messages.
 */
#include "SpineFixtures.h"
#include "support/ReferenceData.h"

#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/TextureLoader.h"

#include <gtest/gtest.h>

using namespace spine;
using namespace spine::test;

namespace {

// The reference sets the count, so ours must hold at least that many floats; further values are
// not looked at.
void expectFloats(const float* ours, const JsonValue& ref, float tolerance, const std::string& what) {
    for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(ours[i], ref[i].asFloat(), tolerance) << what << " #" << i;
}

// Every region of the packed atlases: parsed fields, region quads and UVs, mesh UVs (rotated and trimmed).
class AtlasUVs : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasUVs, MatchReference) {
    SKIP_WITHOUT_REFERENCE_DATA();
    auto ref = readJson(refDir() + "/atlasuv-" + GetParam() + ".json");
    std::string error;
    // Without a texture loader the pages get no textures, which is enough here because the
    // coordinates come from the sizes in the text.
    auto atlas = Atlas::loadFile(examplesDir() + "/" + ref->getString("atlas"), nullptr, &error);
    ASSERT_TRUE(atlas) << error;
    const JsonValue& regions = *ref->find("regions");
    // Regions are paired by position below, so both lists must have the same length and order.
    ASSERT_EQ(regions.size(), atlas->regions().size());
    const JsonValue& cases = *ref->find("regionCases");
    const JsonValue& meshUVs = *ref->find("meshRegionUVs");
    for (size_t i = 0; i < regions.size(); ++i) {
        const JsonValue& r = regions[i];
        AtlasRegion& region = *atlas->regions()[i];
        // Regions can share a name and differ in index, so a failure message needs both.
        std::string what = region.name + "[" + std::to_string(region.index) + "]";
        EXPECT_EQ(region.name, r.getString("name"));
        EXPECT_EQ(region.x, r.getInt("x")) << what;
        EXPECT_EQ(region.y, r.getInt("y")) << what;
        EXPECT_EQ(region.width, r.getInt("width")) << what;
        EXPECT_EQ(region.height, r.getInt("height")) << what;
        EXPECT_EQ(region.originalWidth, r.getInt("originalWidth")) << what;
        EXPECT_EQ(region.originalHeight, r.getInt("originalHeight")) << what;
        EXPECT_EQ(region.offsetX, r.getFloat("offsetX")) << what;
        EXPECT_EQ(region.offsetY, r.getFloat("offsetY")) << what;
        EXPECT_EQ(region.degrees, r.getInt("degrees")) << what;
        float uv[] = {region.u, region.v, region.u2, region.v2};
        float refUV[] = {r.getFloat("u"), r.getFloat("v"), r.getFloat("u2"), r.getFloat("v2")};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(uv[k], refUV[k], 1e-7f) << what;

        for (size_t c = 0; c < cases.size(); ++c) {
            const JsonValue& setup = cases[c];
            RegionAttachment quad(region.name);
            // The attachment is sized either like the untrimmed image or 1.5 times larger, so the
            // quad's scaling of trimmed offsets is tested too.
            float sizeFactor = setup.getString("size") == "orig" ? 1.f : 1.5f;
            quad.width = static_cast<float>(region.originalWidth) * sizeFactor;
            quad.height = static_cast<float>(region.originalHeight) * sizeFactor;
            quad.x = setup.getFloat("x"), quad.y = setup.getFloat("y"), quad.rotation = setup.getFloat("rotation");
            quad.scaleX = setup.getFloat("scaleX"), quad.scaleY = setup.getFloat("scaleY");
            quad.region = &region;
            // Offsets and UVs are worked out here from the fields set above, so the region and the
            // transform must be in place first.
            quad.updateRegion();
            // The reference stores its results under region0, region1 and so on, numbered like the
            // shared list of cases.
            const JsonValue& expected = *r.find("region" + std::to_string(c));
            expectFloats(quad.offsets(), *expected.find("quad"), 1e-3f, what + " quad");
            expectFloats(quad.uvs(), *expected.find("uvs"), 1e-6f, what + " uvs");
        }

        MeshAttachment mesh(region.name);
        // The mesh's own coordinates are relative to the region; updateRegion maps them into the
        // page, so they must be filled in before it runs.
        for (const JsonValue& v : meshUVs.items()) mesh.regionUVs.push_back(v.asFloat());
        mesh.region = &region;
        mesh.updateRegion();
        expectFloats(mesh.uvs().data(), *r.find("meshUVs"), 1e-6f, what + " mesh uvs");
    }
}

// GoogleTest does not accept a dash in a test name, so spineboy-run is spelled with an underscore.
// Whatever is not raptor gets that same name, so a third atlas needs its own branch here to avoid
// a duplicate.
INSTANTIATE_TEST_SUITE_P(Atlases, AtlasUVs, ::testing::Values("spineboy-run", "raptor"), [](const auto& test) {
    return std::string(test.param) == "raptor" ? "raptor" : "spineboy_run";
});

// Stands in for a renderer: it keeps the paths asked for and hands out 1, 2 and so on as texture
// handles. They are just numbers dressed as pointers and must not be dereferenced.
struct RecordingLoader : TextureLoader {
    std::vector<std::string> loaded;
    std::vector<void*> unloaded;
    int next = 1;
    void load(AtlasPage& page, const std::string& path) override {
        loaded.push_back(path);
        page.rendererObject = reinterpret_cast<void*>(static_cast<intptr_t>(next++));
    }
    void unload(void* object) override { unloaded.push_back(object); }
};

// The loader is declared outside the inner block because the atlas calls it once more when it is
// destroyed at the end of that block.
TEST(Atlas, PagesGetTexturesAndReleaseThem) {
    RecordingLoader loader;
    std::string error;
    {
        // The blank line ends the first page. The first region uses the bounds entry, the second
        // the older separate xy, size and rotate entries.
        auto atlas = Atlas::parse("a.png\nsize: 64, 32\npma: true\nr1\n  bounds: 0, 0, 8, 8\n\nb.png\nsize: 16,16\n"
                                  "r2\n  xy: 1, 2\n  size: 3, 4\n  rotate: true\n",
                                  "dir", &loader, &error);
        ASSERT_TRUE(atlas) << error;
        ASSERT_EQ(atlas->pages().size(), 2u);
        EXPECT_TRUE(atlas->pages()[0]->pma);
        EXPECT_EQ(loader.loaded, (std::vector<std::string>{"dir/a.png", "dir/b.png"}));
        AtlasRegion* r2 = atlas->findRegion("r2");
        ASSERT_TRUE(r2);
        EXPECT_EQ(r2->page, atlas->pages()[1].get());
        EXPECT_EQ(r2->degrees, 90); // legacy "rotate: true"
        // No original size is given, so it falls back to the packed width.
        EXPECT_EQ(r2->originalWidth, 3);
        // On the 16 wide page that is 0.3125; using the unrotated width of 3 would give 0.25.
        EXPECT_FLOAT_EQ(r2->u2, (1 + 4) / 16.f); // rotated footprint is height x width
    }
    // Both pages must have given their texture back once the atlas is gone.
    EXPECT_EQ(loader.unloaded.size(), 2u);
}

TEST(Atlas, DamagedTextIsReportedWithTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a.png\nsize: 64, x\nr\n  bounds: 0,0,1,1\n", "bad.atlas:2: bad value for 'size'"},
        {"a.png\nsize: 64, 64\nr\n  bounds: 0, 0\n", "bad.atlas:4: bad value for 'bounds'"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto atlas = Atlas::parse(c.text, ".", nullptr, &error, "bad.atlas");
        EXPECT_FALSE(atlas) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be opened gives a null atlas and a message containing the path, not an
    // exception.
    EXPECT_FALSE(Atlas::loadFile("/nonexistent/x.atlas", nullptr, &error));
    EXPECT_NE(error.find("/nonexistent/x.atlas"), std::string::npos) << error;
}

} // namespace
