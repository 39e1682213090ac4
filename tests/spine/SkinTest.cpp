/*
 * Loads a small skeleton with two overlapping skins and checks how skins combine. One skin gathers
 * both through addSkin and the other is filled by copySkin; comparing attachment pointers tells
 * sharing from duplication. The copy is then trimmed to check removal and lookups that find
 * nothing.
 */
#include "SpineFixtures.h"

#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skin.h"

#include <gtest/gtest.h>

using namespace spine;
using namespace spine::test;

namespace {

// Slot order fixes the indices used below: head is 0 and ear is 1. Both skins fill head under the
// key face, which creates the collision, while only ears brings a bone and a mesh.
const char* kParts = R"({"skeleton":{"spine":"4.2.22"},
  "bones":[{"name":"root"},{"name":"ear","parent":"root","skin":true}],
  "slots":[{"name":"head","bone":"root"},{"name":"ear","bone":"ear"}],
  "skins":[{"name":"base","attachments":{"head":{"face":{"name":"base-face","width":1,"height":1}}}},
           {"name":"ears","bones":["ear"],"attachments":{
             "ear":{"ear":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[0,0,1,0,1,1],"hull":3}},
             "head":{"face":{"name":"eared-face","width":1,"height":1}}}}]})";

TEST(Skin, AddSharesAndCopyDuplicatesAttachments) {
    auto data = readUntextured(kParts, "parts.json");
    const Skin& base = *data->findSkin("base");
    const Skin& ears = *data->findSkin("ears");

    Skin combined("combined");
    combined.addSkin(base);
    combined.addSkin(ears); // later parts replace the same slot + key
    EXPECT_EQ(combined.getAttachment(0, "face"), ears.getAttachment(0, "face"));
    EXPECT_EQ(combined.getAttachment(1, "ear"), ears.getAttachment(1, "ear"));
    EXPECT_EQ(combined.bones.size(), 1u);
    combined.addSkin(ears); // no duplicate bone entries
    EXPECT_EQ(combined.bones.size(), 1u);

    Skin copied("copied");
    copied.copySkin(ears);
    // These casts do no runtime check; they rely on the JSON declaring the ear attachment as a
    // mesh.
    auto* original = static_cast<MeshAttachment*>(ears.getAttachment(1, "ear"));
    auto* copy = static_cast<MeshAttachment*>(copied.getAttachment(1, "ear"));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    // A copied mesh is linked: same geometry and timelines, so deform keys of the original drive it.
    EXPECT_EQ(copy->parentMesh(), original);
    EXPECT_EQ(copy->timelineAttachment(), original->timelineAttachment());
    EXPECT_EQ(copy->vertices, original->vertices);
    EXPECT_NE(copied.getAttachment(0, "face"), ears.getAttachment(0, "face"));
    EXPECT_EQ(copied.getAttachment(0, "face")->name(), "eared-face");

    copied.removeAttachment(0, "face");
    EXPECT_EQ(copied.getAttachment(0, "face"), nullptr);
    // Slot 7 lies past the two slots and -1 before the first; both must read as empty.
    EXPECT_EQ(copied.getAttachment(7, "face"), nullptr);
    EXPECT_TRUE(copied.entriesForSlot(-1).empty());
}

} // namespace
