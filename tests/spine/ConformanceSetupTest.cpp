// Loaded animations and atlas/UV math against the reference runtime's dumps.
#include "ConformanceCompare.h"
#include "SpineFixtures.h"
#include "support/ReferenceData.h"

#include "spine/Animation.h"
#include "spine/AtlasRegion.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// The name forms the reference file's stem and the test's name; the other two are the files to
// load.
struct Example {
    const char* name;
    const char* json;
    const char* atlas;
};

class SetupAnimations : public testing::TestWithParam<Example> {};

// Names in file order, durations, and how many timelines each animation was read into.
TEST_P(SetupAnimations, MatchReference) {
    SKIP_WITHOUT_REFERENCE_DATA();
    const Example& ex = GetParam();
    LoadedSkeleton loaded = loadExample(ex.json, ex.atlas);
    // An assertion rather than an expectation, since the rest of the test dereferences the data.
    ASSERT_TRUE(loaded.data) << loaded.error;
    auto ref = readJson(refDir() + "/" + ex.name + "-setup.json");
    const JsonValue& animations = *ref->find("animations");
    // Stops on unequal counts because the loop uses the reference's index on our list. Pairing by
    // position is also what checks the file order.
    ASSERT_EQ(loaded.data->animations.size(), animations.size());
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Animation& ours = *loaded.data->animations[i];
        const JsonValue& theirs = animations[i];
        SCOPED_TRACE(theirs.getString("name"));
        EXPECT_EQ(ours.name(), theirs.getString("name"));
        EXPECT_FLOAT_EQ(ours.duration(), theirs.getFloat("duration"));
        // A count alone is enough to notice a timeline that was dropped or split while loading;
        // the contents are not compared here.
        EXPECT_EQ(static_cast<int>(ours.timelines().size()), theirs.getInt("timelines"));
    }
}

INSTANTIATE_TEST_SUITE_P(SpineRef, SetupAnimations,
                         testing::Values(Example{"spineboy-ess", "spineboy-ess.json", "spineboy.atlas"},
                                         Example{"raptor-pro", "raptor-pro.json", "raptor.atlas"},
                                         Example{"goblins-pro", "goblins-pro.json", "goblins.atlas"},
                                         Example{"alien-pro", "alien-pro.json", "alien.atlas"}),
                         [](const testing::TestParamInfo<Example>& test) {
                             // The names contain hyphens, which GoogleTest does not accept in
                             // parameter names.
                             return conformance::testName(test.param.name);
                         });

// The pointer carries no length, so the caller has to provide at least as many floats as the
// reference holds. A failed assertion leaves only this helper, and the calling test goes on.
void expectNear(const float* ours, const JsonValue& theirs, float tol, const char* what) {
    ASSERT_TRUE(theirs.isArray()) << what;
    for (std::size_t i = 0; i < theirs.size(); ++i)
        EXPECT_NEAR(ours[i], theirs[i].asFloat(), tol + 1e-6f * std::fabs(theirs[i].asFloat()))
            << what << "[" << i << "]";
}

// The parameter is part of the reference file's name; that file in turn names the atlas to load.
class AtlasUv : public testing::TestWithParam<const char*> {};

// Parsed regions, region quads/UVs for two attachment placements, and mesh UVs through trimmed and
// rotated regions.
TEST_P(AtlasUv, MatchesReference) {
    SKIP_WITHOUT_REFERENCE_DATA();
    auto ref = readJson(refDir() + "/atlasuv-" + GetParam() + ".json");
    std::string error;
    auto atlas = Atlas::loadFile(examplesDir() + "/" + ref->getString("atlas"), nullptr, &error);
    // Without an atlas the region lookups below would dereference null, so the test ends here with
    // the loader's message.
    ASSERT_TRUE(atlas) << error;
    const JsonValue& cases = *ref->find("regionCases");
    const JsonValue& meshRegionUVs = *ref->find("meshRegionUVs");
    for (const JsonValue& r : ref->find("regions")->items()) {
        const std::string name = r.getString("name");
        const int index = r.getInt("index");
        SCOPED_TRACE(name + " #" + std::to_string(index));
        // The reference runtime reports a missing index as 0; ours keeps -1 for "no index".
        AtlasRegion* region = atlas->findRegion(name, index);
        // Tried only after the exact lookup fails, so a region that really has index 0 is
        // preferred over one without an index.
        if (!region && index == 0) region = atlas->findRegion(name, -1);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->x, r.getInt("x"));
        EXPECT_EQ(region->y, r.getInt("y"));
        EXPECT_EQ(region->width, r.getInt("width"));
        EXPECT_EQ(region->height, r.getInt("height"));
        EXPECT_FLOAT_EQ(region->offsetX, r.getFloat("offsetX"));
        EXPECT_FLOAT_EQ(region->offsetY, r.getFloat("offsetY"));
        EXPECT_EQ(region->originalWidth, r.getInt("originalWidth"));
        EXPECT_EQ(region->originalHeight, r.getInt("originalHeight"));
        EXPECT_EQ(region->degrees, r.getInt("degrees"));
        const float uv[4] = {region->u, region->v, region->u2, region->v2};
        const float refUv[4] = {r.getFloat("u"), r.getFloat("v"), r.getFloat("u2"), r.getFloat("v2")};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(uv[k], refUv[k], 1e-6f);

        for (std::size_t c = 0; c < cases.size(); ++c) {
            const JsonValue& placement = cases[c];
            // Any size other than "orig" means one and a half times the original: a region 100
            // wide gets a 150 wide attachment. This shows whether the trim offsets scale along
            // with the quad.
            const float size = placement.getString("size") == "orig" ? 1.f : 1.5f;
            RegionAttachment attachment(name);
            attachment.region = region;
            attachment.x = placement.getFloat("x");
            attachment.y = placement.getFloat("y");
            attachment.rotation = placement.getFloat("rotation");
            // A placement that leaves out a scale means 1; a default of 0 would collapse the quad.
            attachment.scaleX = placement.getFloat("scaleX", 1);
            attachment.scaleY = placement.getFloat("scaleY", 1);
            attachment.width = static_cast<float>(region->originalWidth) * size;
            attachment.height = static_cast<float>(region->originalHeight) * size;
            // Called after the region, placement and size are set, because the offsets and UVs
            // read below are derived from them.
            attachment.updateRegion();
            // The reference stores one result for each placement under these two keys, so a third
            // placement would need a key of its own.
            const JsonValue& expected = *r.find(c == 0 ? "region0" : "region1");
            expectNear(attachment.offsets(), *expected.find("quad"), 1e-4f, "quad");
            expectNear(attachment.uvs(), *expected.find("uvs"), 1e-6f, "uvs");
        }

        MeshAttachment mesh(name);
        mesh.region = region;
        // Each region gets the same input coordinates, so differences in the result come from the
        // region's position, trimming and rotation.
        for (const JsonValue& v : meshRegionUVs.items()) mesh.regionUVs.push_back(v.asFloat());
        mesh.updateRegion();
        // Checked before the raw pointer is handed to expectNear, which cannot see how many values
        // lie behind it.
        ASSERT_EQ(mesh.uvs().size(), meshRegionUVs.size());
        expectNear(mesh.uvs().data(), *r.find("meshUVs"), 1e-6f, "meshUVs");
    }
}

INSTANTIATE_TEST_SUITE_P(SpineRef, AtlasUv, testing::Values("spineboy-run", "raptor"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             // The parameter is already the plain stem, so "spineboy-run" becomes
                             // the test name "spineboy_run".
                             return conformance::testName(test.param);
                         });

} // namespace
