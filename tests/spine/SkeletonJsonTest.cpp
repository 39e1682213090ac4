/*
 * Loads skeleton JSON against a small in-memory atlas and checks both the values that come out and
 * the error text when nothing does. One builder makes a valid skeleton, and its parameters let a
 * case damage a single value. The load helper carries the text through atlas, reader and result,
 * and keeps the error after the reader is gone. Other tests cut a real export at many points or
 * feed in indices that are too large, where the reader has to return no data and name the culprit.
 */
#include "SpineFixtures.h"
#include "support/ReferenceData.h"

#include "spine/Bone.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"

#include <gtest/gtest.h>

using namespace spine;
using namespace spine::test;

namespace {

// Only the regions "head" and "body" may exist here: the missing region case relies on "hat" not
// being found.
const char* kAtlas = "page.png\nsize: 64, 64\nhead\n  bounds: 0, 0, 32, 32\nbody\n  bounds: 32, 0, 32, 16\n";

// A small valid skeleton; the damaged variants below each change one thing.
std::string skeletonJson(const std::string& version = "4.2.22", const std::string& parent = "root",
                         const std::string& region = "head") {
    // The arguments go in unescaped, so a quote or backslash in one of them would change the JSON
    // around it.
    return R"({"skeleton":{"spine":")" + version + R"("},
  "bones":[{"name":"root"},{"name":"neck","parent":")" +
           parent + R"(","x":10,"y":20,"length":30}],
  "slots":[{"name":"head","bone":"neck","attachment":"head"},{"name":"body","bone":"root","attachment":"body"}],
  "skins":[{"name":"default","attachments":{
    "head":{"head":{"name":")" +
           region + R"(","width":32,"height":32,"x":4}},
    "body":{"body":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,8,0,8,8],"hull":3}}}}],
  "animations":{"nod":{"bones":{"neck":{"rotate":[{"value":0},{"time":1,"value":20}]}}}}})";
}

// Members are destroyed in reverse order, so the data goes before the atlas it was read with.
struct Loaded {
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    std::string error;
};

// On an atlas error this returns early with null data and the atlas message. The scale has to be
// set before readData, as it applies while values are being read. The error is copied out because
// the reader is local.
Loaded load(std::string_view json, float scale = 1) {
    Loaded out;
    out.atlas = Atlas::parse(kAtlas, ".", nullptr, &out.error, "test.atlas");
    if (!out.atlas) return out;
    SkeletonJson reader(*out.atlas);
    reader.setScale(scale);
    out.data = reader.readData(json, "test.json");
    out.error = reader.error();
    return out;
}

TEST(SkeletonJson, ReadsAValidFileAndScalesLengths) {
    Loaded loaded = load(skeletonJson(), 2);
    ASSERT_TRUE(loaded.data) << loaded.error;
    EXPECT_TRUE(loaded.error.empty());
    const BoneData& neck = *loaded.data->findBone("neck");
    EXPECT_FLOAT_EQ(neck.x, 20);
    EXPECT_FLOAT_EQ(neck.length, 60);
    // Slot numbers follow the order in the JSON, so 0 is "head" and 1 is "body". The cast leaves a
    // null pointer null, which lets the next assert catch a missing attachment.
    auto* head = static_cast<RegionAttachment*>(loaded.data->defaultSkin->getAttachment(0, "head"));
    ASSERT_TRUE(head);
    EXPECT_FLOAT_EQ(head->width, 64);
    EXPECT_FLOAT_EQ(head->x, 8);
    auto* body = static_cast<MeshAttachment*>(loaded.data->defaultSkin->getAttachment(1, "body"));
    ASSERT_TRUE(body);
    // Element 2 is the second vertex's x: 8 in the file, 16 at scale 2. The UV at the same place
    // stays 1.
    EXPECT_FLOAT_EQ(body->vertices[2], 16); // vertex positions scale, UVs don't
    EXPECT_FLOAT_EQ(body->regionUVs[2], 1);
    ASSERT_TRUE(loaded.data->findAnimation("nod"));
}

TEST(SkeletonJson, DamagedInputGivesOneClearError) {
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> mentions;
    };
    std::string valid = skeletonJson();
    const Case cases[] = {
        {"truncated", valid.substr(0, valid.size() / 2), {"test.json"}},
        {"unknown parent", skeletonJson("4.2.22", "nope"), {"test.json", "neck", "unknown parent bone 'nope'"}},
        {"missing region", skeletonJson("4.2.22", "root", "hat"), {"test.json", "head", "no region 'hat'"}},
        {"wrong version", skeletonJson("3.8.99"), {"test.json", "version '3.8.99'"}},
        {"not an object", "[1, 2]", {"test.json"}},
        {"empty", "", {"test.json"}},
        {"stray comma", "{\n\"skeleton\": {},\n\"bones\": [,]\n}", {"test.json", "line 3: invalid JSON"}},
        {"nested past the limit",
         "{\"bones\":\n" + std::string(300, '[') + std::string(300, ']') + "}",
         {"test.json", "line 2: invalid JSON: nesting deeper than 256"}},
        {"bone that is its own parent",
         R"({"bones": [{"name": "root", "parent": "root"}]})",
         {"test.json", "unknown parent bone 'root'"}},
    };
    for (const Case& c : cases) {
        Loaded loaded = load(c.json);
        EXPECT_FALSE(loaded.data) << c.what;
        for (const std::string& m : c.mentions)
            EXPECT_NE(loaded.error.find(m), std::string::npos) << c.what << ": " << loaded.error;
        EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << c.what << ": one line, got " << loaded.error;
    }
}

// Every prefix of a real export either fails cleanly or (rarely, at a value boundary) still loads.
TEST(SkeletonJson, TruncatedExportsNeverCrash) {
    SKIP_WITHOUT_REFERENCE_DATA();
    std::string text = readText(examplesDir() + "/spineboy-ess.json");
    std::string error;
    auto atlas = Atlas::loadFile(examplesDir() + "/spineboy.atlas", nullptr, &error);
    ASSERT_TRUE(atlas) << error;
    // Samples at most 97 cuts, starting with the empty text and never reaching the full one. For
    // 9700 bytes the step is 101 and the last cut is 9696. The added 1 keeps the step above zero
    // for a text shorter than 97 bytes.
    for (size_t cut = 0; cut < text.size(); cut += text.size() / 97 + 1) {
        SkeletonJson reader(*atlas);
        auto data = reader.readData(std::string_view(text).substr(0, cut), "spineboy-ess.json");
        EXPECT_FALSE(data) << "cut at " << cut;
        EXPECT_NE(reader.error().find("spineboy-ess.json"), std::string::npos) << reader.error();
    }
}

TEST(SkeletonJson, MissingFileIsNamed) {
    // Loaded only for its atlas, which the second reader needs; what became of the "{}" is not
    // looked at.
    Loaded loaded = load("{}");
    SkeletonJson reader(*loaded.atlas);
    EXPECT_FALSE(reader.readFile("/nonexistent/pet.json"));
    EXPECT_NE(reader.error().find("/nonexistent/pet.json"), std::string::npos) << reader.error();
}

// Bad indices inside otherwise well-formed data must be rejected at load, not read out of bounds later.
TEST(SkeletonJson, RejectsOutOfRangeIndices) {
    // The first mesh has three vertices but a triangle that names number 7. The second is
    // weighted, which shows in its 15 vertex numbers against 6 UVs: each vertex is a bone count,
    // bone index, x, y and weight, and the first one names bone 9 in a skeleton with one bone.
    const char* meshes[] = {
        R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,7],"vertices":[0,0,8,0,8,8],"hull":3})",
        R"({"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,9,0,0,1, 1,0,0,0,1, 1,0,8,8,1],"hull":3})",
    };
    for (const char* mesh : meshes) {
        std::string json = R"({"skeleton":{"spine":"4.2.22"},"bones":[{"name":"root"}],
          "slots":[{"name":"body","bone":"root","attachment":"body"}],
          "skins":[{"name":"default","attachments":{"body":{"body":)" +
                           std::string(mesh) + "}}}]}";
        Loaded loaded = load(json);
        EXPECT_FALSE(loaded.data) << mesh;
        EXPECT_NE(loaded.error.find("body"), std::string::npos) << loaded.error;
    }
}

} // namespace
