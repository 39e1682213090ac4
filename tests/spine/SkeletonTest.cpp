/*
 * Checks how a skeleton is built from its data, posed and switched between skins. The first half
 * runs the same tests over several real exports: each one is loaded, posed and compared with
 * recorded bones, slots, vertices and update order. Two helpers turn our objects into the form
 * used by the recordings, one naming update cache entries and the other listing an attachment's
 * vertices. The second half uses tiny skeletons written inline, where the expected result can be
 * worked out by hand. Throughout, skins are chosen before slots are reset, and world values are
 * read only after an update.
 */
#include "SpineFixtures.h"
#include "support/ReferenceData.h"

#include "spine/Animation.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/MeshAttachment.h"
#include "spine/PointAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// The name selects the recorded file and becomes the test's name, while the other two are file
// names. They are kept apart because an atlas need not share the export's suffix, as with
// "spineboy.atlas" for "spineboy-ess.json".
struct Example {
    const char* name;
    const char* json;
    const char* atlas;
};

const Example kExamples[] = {
    {"spineboy-ess", "spineboy-ess.json", "spineboy.atlas"},
    {"raptor-pro", "raptor-pro.json", "raptor.atlas"},
    {"goblins-pro", "goblins-pro.json", "goblins.atlas"},
    {"alien-pro", "alien-pro.json", "alien.atlas"},
};

// The update cache mixes bones and constraints behind one base pointer, so the kind has to be
// found by casting. The prefixes are part of the format: the result is compared as text with the
// recorded update order. An unknown kind gives "?" and so shows up as a mismatch.
std::string cacheName(Updatable* item) {
    if (auto* b = dynamic_cast<Bone*>(item)) return "bone:" + b->data().name;
    if (auto* c = dynamic_cast<IkConstraint*>(item)) return "ik:" + c->data().name;
    if (auto* c = dynamic_cast<TransformConstraint*>(item)) return "transform:" + c->data().name;
    if (auto* c = dynamic_cast<PathConstraint*>(item)) return "path:" + c->data().name;
    if (auto* c = dynamic_cast<PhysicsConstraint*>(item)) return "physics:" + c->data().name;
    return "?";
}

// World vertices of whatever the slot shows, as the reference records them.
std::vector<float> slotVertices(Slot& slot) {
    std::vector<float> out;
    // The slot must show something, as the pointer is used unchecked; callers skip empty slots
    // first.
    Attachment* attachment = slot.attachment();
    switch (attachment->type()) {
    case AttachmentType::Region:
        // Four corners with an x and a y each.
        out.resize(8);
        static_cast<RegionAttachment*>(attachment)->computeWorldVertices(slot, out.data());
        break;
    case AttachmentType::Point: {
        auto* point = static_cast<PointAttachment*>(attachment);
        // A point has no outline, so it is written as x, y and its world rotation, three values in
        // all.
        out.resize(3);
        point->computeWorldPosition(slot.bone(), out[0], out[1]);
        out[2] = point->computeWorldRotation(slot.bone());
        break;
    }
    default: {
        // Anything that is neither a region nor a point is taken to have vertices. The cast is
        // unchecked, so a new attachment type without them needs its own case above.
        auto* vertices = static_cast<VertexAttachment*>(attachment);
        // This length counts floats, not vertices: a mesh with 10 vertices needs 20.
        out.resize(static_cast<size_t>(vertices->worldVerticesLength));
        vertices->computeWorldVertices(slot, out.data());
    }
    }
    return out;
}

class ExampleSkeleton : public ::testing::TestWithParam<Example> {};

// The order of the setup matters: choose the skin, reset slots and bones, then update. A different
// skin can change which bones are active and what the slots show, and every check after that
// depends on both.
TEST_P(ExampleSkeleton, SetupPoseMatchesReference) {
    SKIP_WITHOUT_REFERENCE_DATA();
    const Example& ex = GetParam();
    LoadedSkeleton loaded = loadExample(ex.json, ex.atlas);
    ASSERT_TRUE(loaded.data) << loaded.error;
    auto ref = readJson(refDir() + "/" + ex.name + "-setup.json");

    Skeleton skeleton(*loaded.data);
    const JsonValue& skins = *ref->find("setupSkin");
    // Declared outside the branch because the skeleton goes on using the skin for the rest of the
    // test.
    Skin combined("combined");
    // With no recorded skin the skeleton keeps its initial state. One skin is set by name, and
    // several are merged into a single skin, since a skeleton holds only one at a time.
    if (skins.size() == 1) {
        ASSERT_TRUE(skeleton.setSkin(skins[0].asString()));
    } else if (skins.size() > 1) {
        for (const JsonValue& name : skins.items()) combined.addSkin(*loaded.data->findSkin(name.asString()));
        skeleton.setSkin(&combined);
    }
    skeleton.setSlotsToSetupPose();
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform(Physics::Update);

    // Evaluation order.
    std::vector<std::string> cache;
    // The complete order is compared, not just the contents: a constraint that runs before a bone
    // it depends on would use an outdated pose.
    for (Updatable* item : skeleton.updateCacheList()) cache.push_back(cacheName(item));
    std::vector<std::string> refCache;
    for (const JsonValue& v : ref->find("updateCache")->items()) refCache.push_back(v.asString());
    EXPECT_EQ(cache, refCache);

    std::vector<int> inactive;
    for (const JsonValue& v : ref->find("inactiveBones")->items()) inactive.push_back(v.asInt());
    std::vector<int> ourInactive;
    // Bones are visited in index order, so the recorded list has to be ascending as well for the
    // two to be equal.
    for (const auto& bone : skeleton.bones())
        if (!bone->isActive()) ourInactive.push_back(bone->data().index);
    EXPECT_EQ(ourInactive, inactive);

    // Bones: local pose, then world transform.
    const JsonValue& bones = *ref->find("setupBones");
    ASSERT_EQ(bones.size(), skeleton.bones().size());
    // These names, the array of our values below and the columns of a recorded row share one
    // order. A field added to one has to be added at the same place in the others, and the count
    // of 13 changed with them.
    const char* fields[] = {"x",      "y",      "rotation", "scaleX", "scaleY", "shearX", "shearY",
                            "worldX", "worldY", "a",        "b",      "c",      "d"};
    for (size_t i = 0; i < bones.size(); ++i) {
        // The index still advances here, so later bones stay lined up with their recorded rows.
        if (std::find(inactive.begin(), inactive.end(), static_cast<int>(i)) != inactive.end()) continue;
        const Bone& b = *skeleton.bones()[i];
        float ours[] = {b.x,      b.y,      b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY,
                        b.worldX, b.worldY, b.a,        b.b,      b.c,      b.d};
        for (int f = 0; f < 13; ++f) {
            // The last four values are matrix entries and get a tighter limit because they are
            // multiplied by lengths: an error of 1e-5 in one moves a point 100 units away by 1e-3,
            // which is the limit for positions.
            float tolerance = f < 9 ? 1e-3f : 1e-5f;
            EXPECT_NEAR(ours[f], bones[i][f].asFloat(), tolerance)
                << ex.name << " bone " << b.data().name << " field " << fields[f];
        }
    }

    // Slots.
    const JsonValue& slots = *ref->find("setupSlots");
    ASSERT_EQ(slots.size(), skeleton.slots().size());
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = *skeleton.slots()[i];
        const JsonValue& r = slots[i];
        // A missing attachment becomes a marker text on both sides, so one comparison covers
        // shown, hidden and mismatched slots without following a null pointer.
        std::string name = s.attachment() ? s.attachment()->name() : "<null>";
        EXPECT_EQ(name, r[0].isNull() ? "<null>" : r[0].asString()) << ex.name << " slot " << s.data().name;
        // In a recorded row the attachment name comes first, then four colour values, then three
        // dark colour values if the slot has them. That makes 5 or 8 entries, so the length alone
        // tells whether there is a dark colour.
        float colors[] = {s.color.r, s.color.g, s.color.b, s.color.a, s.darkColor.r, s.darkColor.g, s.darkColor.b};
        // Column 0 is the name, so column f belongs to element f - 1 of the colours.
        for (size_t f = 1; f < r.size(); ++f) EXPECT_NEAR(colors[f - 1], r[f].asFloat(), 1e-6f);
        EXPECT_EQ(r.size() == 8, s.hasDarkColor());
    }

    // World vertices of every shown attachment, in draw order.
    const JsonValue& vertices = *ref->find("setupVertices");
    // Counts shown slots, which are fewer than the slots in the draw order, because the recording
    // has no entry for a hidden one.
    size_t k = 0;
    for (Slot* slot : skeleton.drawOrder()) {
        if (!slot->bone().isActive() || !slot->attachment()) continue;
        // Stops before reading past the recording when we show more slots than it lists. The
        // opposite case, too few, is caught by comparing k with the size after the loop.
        ASSERT_LT(k, vertices.size());
        const JsonValue& v = vertices[k++];
        // Checks the pairing itself: if the draw order differed, the vertices of two different
        // slots would be compared.
        EXPECT_EQ(slot->data().name, v.getString("slot"));
        std::vector<float> ours = slotVertices(*slot);
        const JsonValue& xy = *v.find("xy");
        ASSERT_EQ(ours.size(), xy.size()) << slot->data().name;
        for (size_t j = 0; j < ours.size(); ++j)
            EXPECT_NEAR(ours[j], xy[j].asFloat(), 1e-3f) << ex.name << " slot " << slot->data().name << " #" << j;
    }
    EXPECT_EQ(k, vertices.size());

    // Bounds cover exactly what is drawn (regions and meshes).
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // The expected box is built from the recorded vertices rather than from ours, so a mistake in
    // our vertices can't cancel out here.
    for (const JsonValue& v : vertices.items()) {
        std::string type = v.getString("type");
        // Clipping polygons, paths and similar attachments have vertices but draw nothing, so they
        // must not widen the box.
        if (type != "region" && type != "mesh") continue;
        const JsonValue& xy = *v.find("xy");
        for (size_t j = 0; j + 1 < xy.size(); j += 2) {
            minX = std::min(minX, xy[j].asFloat()), maxX = std::max(maxX, xy[j].asFloat());
            minY = std::min(minY, xy[j + 1].asFloat()), maxY = std::max(maxY, xy[j + 1].asFloat());
        }
    }
    float bx, by, bw, bh;
    // The result is a corner with a width and height, so the upper limits are checked as
    // differences from the lower ones.
    skeleton.getBounds(bx, by, bw, bh);
    EXPECT_NEAR(bx, minX, 1e-2f);
    EXPECT_NEAR(by, minY, 1e-2f);
    EXPECT_NEAR(bw, maxX - minX, 1e-2f);
    EXPECT_NEAR(bh, maxY - minY, 1e-2f);
}

// What the loader builds: counts and metadata, atlas pages, and every attachment's local geometry and UVs.
TEST_P(ExampleSkeleton, LoadedDataMatchesReference) {
    SKIP_WITHOUT_REFERENCE_DATA();
    const Example& ex = GetParam();
    LoadedSkeleton loaded = loadExample(ex.json, ex.atlas);
    ASSERT_TRUE(loaded.data) << loaded.error;
    const SkeletonData& data = *loaded.data;
    auto ref = readJson(refDir() + "/" + ex.name + "-setup.json");

    const JsonValue& meta = *ref->find("skeletonData");
    EXPECT_EQ(data.version, meta.getString("version"));
    EXPECT_EQ(data.hash, meta.getString("hash"));
    EXPECT_FLOAT_EQ(data.width, meta.getFloat("width"));
    EXPECT_FLOAT_EQ(data.referenceScale, meta.getFloat("referenceScale"));
    EXPECT_EQ(data.bones.size(), static_cast<size_t>(meta.getInt("bones")));
    EXPECT_EQ(data.slots.size(), static_cast<size_t>(meta.getInt("slots")));
    EXPECT_EQ(data.skins.size(), static_cast<size_t>(meta.getInt("skins")));
    EXPECT_EQ(data.ikConstraints.size(), static_cast<size_t>(meta.getInt("ik")));
    EXPECT_EQ(data.transformConstraints.size(), static_cast<size_t>(meta.getInt("transform")));
    EXPECT_EQ(data.pathConstraints.size(), static_cast<size_t>(meta.getInt("path")));
    EXPECT_EQ(data.physicsConstraints.size(), static_cast<size_t>(meta.getInt("physics")));
    EXPECT_EQ(data.events.size(), static_cast<size_t>(meta.getInt("events")));
    const JsonValue& parents = *ref->find("boneParents");
    // A bone without a parent is recorded as -1.
    for (size_t i = 0; i < data.bones.size(); ++i)
        EXPECT_EQ(data.bones[i]->parent ? data.bones[i]->parent->index : -1, parents[i].asInt());

    const JsonValue& pages = *ref->find("atlasPages");
    ASSERT_EQ(pages.size(), loaded.atlas->pages().size());
    for (size_t i = 0; i < pages.size(); ++i) {
        const AtlasPage& page = *loaded.atlas->pages()[i];
        EXPECT_EQ(page.name, pages[i].getString("name"));
        EXPECT_EQ(page.width, pages[i].getInt("width"));
        EXPECT_EQ(page.height, pages[i].getInt("height"));
        EXPECT_EQ(page.pma, pages[i].getBool("pma"));
        EXPECT_EQ(page.minFilter == AtlasPage::Filter::Linear, pages[i].getString("minFilter") == "Linear");
    }

    for (const JsonValue& r : ref->find("attachments")->items()) {
        const Skin* skin = data.findSkin(r.getString("skin"));
        const SlotData* slot = data.findSlot(r.getString("slot"));
        // Both pointers are followed on the next line, so a name we failed to load has to end the
        // test here.
        ASSERT_TRUE(skin && slot);
        // The key is the name used for lookup within the skin and can differ from the attachment's
        // own name: in the skins example below, the key "face" finds "a-face".
        const Attachment* attachment = skin->getAttachment(slot->index, r.getString("key"));
        std::string what = r.getString("skin") + "/" + r.getString("slot") + "/" + r.getString("key");
        ASSERT_TRUE(attachment) << what;
        EXPECT_EQ(attachment->name(), r.getString("name")) << what;
        std::string type = r.getString("type");
        // A region with a sequence gets only the checks above, not those on its corners and UVs.
        if (type == "region" && !r.getBool("sequence")) {
            ASSERT_EQ(attachment->type(), AttachmentType::Region) << what;
            auto* region = static_cast<const RegionAttachment*>(attachment);
            const JsonValue& quad = *r.find("quad");
            const JsonValue& uvs = *r.find("uvs");
            // Eight values are four corners of x and y, or of u and v.
            for (size_t i = 0; i < 8; ++i) {
                EXPECT_NEAR(region->offsets()[i], quad[i].asFloat(), 1e-3f) << what << " quad #" << i;
                EXPECT_NEAR(region->uvs()[i], uvs[i].asFloat(), 1e-6f) << what << " uv #" << i;
            }
        } else if (type == "mesh") {
            ASSERT_EQ(attachment->type(), AttachmentType::Mesh) << what;
            auto* mesh = static_cast<const MeshAttachment*>(attachment);
            EXPECT_EQ(mesh->isWeighted(), r.getBool("weighted")) << what;
            EXPECT_EQ(mesh->parentMesh() != nullptr, r.getBool("linked")) << what;
            EXPECT_EQ(mesh->hullLength, r.getInt("hull")) << what;
            // The recording counts triangles while we store indices, three for each triangle.
            EXPECT_EQ(mesh->triangles.size(), static_cast<size_t>(r.getInt("triangles")) * 3) << what;
            const JsonValue& uvs = *r.find("uvs");
            ASSERT_EQ(mesh->uvs().size(), uvs.size()) << what;
            for (size_t i = 0; i < uvs.size(); ++i)
                EXPECT_NEAR(mesh->uvs()[i], uvs[i].asFloat(), 1e-6f) << what << " uv #" << i;
        }
    }
}

// Loading at scale 2 doubles every length: world positions and vertices double, matrices stay the same,
// in the setup pose and in an animated one.
TEST_P(ExampleSkeleton, ScaledLoadScalesTheWholePose) {
    SKIP_WITHOUT_REFERENCE_DATA();
    const Example& ex = GetParam();
    // The two copies are loaded separately because scale is applied while reading; only the second
    // gets the factor 2.
    LoadedSkeleton one = loadExample(ex.json, ex.atlas), two = loadExample(ex.json, ex.atlas, 2);
    ASSERT_TRUE(one.data && two.data) << one.error << two.error;
    Skeleton a(*one.data), b(*two.data);
    // Part way into the first animation, so scaled timeline values are covered too.
    for (Skeleton* s : {&a, &b}) {
        // The first matching skin choice applies to both copies, so their slots can be compared
        // one to one; exports without this skin keep what they have.
        if (s->data().findSkin("goblin")) s->setSkin("goblin");
        s->setSlotsToSetupPose();
        // Not every export has "walk", so "run" takes its place. The second lookup is dereferenced
        // unchecked, which means an example added to the list needs one of the two.
        const Animation* walk = s->data().findAnimation("walk");
        const Animation& animation = walk ? *walk : *s->data().findAnimation("run");
        // Goes to 40 percent of the duration so that the pose lies inside the animation and not on
        // its first or last key. Full alpha with MixBlend::First makes the result depend on the
        // setup pose and the timelines only.
        animation.apply(*s, 0, animation.duration() * 0.4f, false, nullptr, 1, MixBlend::First, MixDirection::In);
        s->updateWorldTransform(Physics::Update);
    }
    for (size_t i = 0; i < a.bones().size(); ++i) {
        const Bone &p = *a.bones()[i], &q = *b.bones()[i];
        EXPECT_NEAR(q.worldX, 2 * p.worldX, 2e-3f) << p.data().name;
        EXPECT_NEAR(q.worldY, 2 * p.worldY, 2e-3f) << p.data().name;
        // Matrix entries hold rotation and scale, not lengths, so they have to be equal while the
        // positions double.
        EXPECT_NEAR(q.a, p.a, 1e-4f) << p.data().name;
        EXPECT_NEAR(q.d, p.d, 1e-4f) << p.data().name;
    }
    for (size_t i = 0; i < a.slots().size(); ++i) {
        Slot &p = *a.slots()[i], &q = *b.slots()[i];
        // Checking one side is enough to choose what to skip, as both skeletons received the same
        // skin and animation.
        if (!p.attachment()) continue;
        std::vector<float> vp = slotVertices(p), vq = slotVertices(q);
        ASSERT_EQ(vp.size(), vq.size());
        // The third value of a point is an angle, which does not grow with scale, so only its
        // first two values are compared.
        size_t positions = p.attachment()->type() == AttachmentType::Point ? 2 : vp.size();
        for (size_t j = 0; j < positions; ++j) EXPECT_NEAR(vq[j], 2 * vp[j], 2e-3f) << p.data().name << " #" << j;
    }
}

// A hat on skin-required bones, tilted by a skin-required IK; two skins with their own faces.
const char* kSkinsJson = R"({"skeleton":{"spine":"4.2.22"},
  "bones":[{"name":"root"},{"name":"body","parent":"root"},{"name":"hat","parent":"body","skin":true,"length":10},
           {"name":"tip","parent":"hat","skin":true}],
  "slots":[{"name":"head","bone":"body","attachment":"face"},{"name":"hat","bone":"hat","attachment":"hat"}],
  "ik":[{"name":"tilt","bones":["hat"],"target":"root","skin":true}],
  "skins":[{"name":"default","attachments":{"head":{"face":{"name":"plain","width":1,"height":1}}}},
           {"name":"a","bones":["tip"],"ik":["tilt"],"attachments":{
             "head":{"face":{"name":"a-face","width":1,"height":1}},"hat":{"hat":{"name":"a-hat","width":1,"height":1}}}},
           {"name":"b","attachments":{"head":{"face":{"name":"b-face","width":1,"height":1}}}}]})";

// The slot name has to exist, since the lookup result is used directly; a slot that shows nothing
// gives "-".
std::string shown(const Skeleton& skeleton, const char* slot) {
    Attachment* a = skeleton.findSlot(slot)->attachment();
    return a ? a->name() : "-";
}

// Takes the prefixed form built by cacheName, such as "ik:tilt", so a bone and a constraint with
// the same name are told apart.
bool inCache(const Skeleton& skeleton, const std::string& name) {
    for (Updatable* item : skeleton.updateCacheList())
        if (cacheName(item) == name) return true;
    return false;
}

// Walks one skeleton from no skin to a and then to b. The steps build on each other, as what a
// slot shows after a switch depends on what it showed before.
TEST(Skeleton, SkinsActivateBonesAndConstraintsAndSwapAttachments) {
    auto data = readUntextured(kSkinsJson, "skins.json");
    Skeleton skeleton(*data);
    Bone& hat = *skeleton.findBone("hat");
    IkConstraint& tilt = *skeleton.findIkConstraint("tilt");
    // No skin: skin-required parts are off, the default skin supplies attachments.
    EXPECT_FALSE(hat.isActive());
    EXPECT_FALSE(skeleton.findBone("tip")->isActive());
    EXPECT_FALSE(tilt.isActive());
    EXPECT_FALSE(inCache(skeleton, "bone:hat"));
    EXPECT_EQ(shown(skeleton, "head"), "plain");
    EXPECT_EQ(shown(skeleton, "hat"), "-");

    // Listing "tip" activates its ancestor "hat" too; the constraint runs between them.
    ASSERT_TRUE(skeleton.setSkin("a"));
    EXPECT_TRUE(hat.isActive());
    EXPECT_TRUE(tilt.isActive());
    EXPECT_TRUE(inCache(skeleton, "ik:tilt"));
    EXPECT_EQ(shown(skeleton, "head"), "a-face");
    EXPECT_EQ(shown(skeleton, "hat"), "a-hat");
    // Slot 1 is "hat". The lookup goes through the current skin, so this tests the skin itself and
    // not what the slot happens to show.
    EXPECT_EQ(skeleton.getAttachment(1, "hat")->name(), "a-hat");

    // Switching: slots showing a's attachment for a key take b's for the same key; others keep theirs.
    ASSERT_TRUE(skeleton.setSkin("b"));
    EXPECT_EQ(shown(skeleton, "head"), "b-face");
    // Skin b has nothing for this key, so the slot keeps a's attachment although its bone has just
    // become inactive. Only the reset to the setup pose below clears it.
    EXPECT_EQ(shown(skeleton, "hat"), "a-hat");
    EXPECT_FALSE(hat.isActive());
    EXPECT_FALSE(tilt.isActive());
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(shown(skeleton, "hat"), "-"); // b has no hat and the default skin neither

    // A failed call must leave things as they were: the skin is still b, and the slot still shows
    // b's face after an unknown attachment and an unknown slot.
    EXPECT_FALSE(skeleton.setSkin("nope"));
    EXPECT_EQ(skeleton.skin()->name(), "b");
    EXPECT_FALSE(skeleton.setAttachment("head", "nope"));
    EXPECT_FALSE(skeleton.setAttachment("nope", "face"));
    EXPECT_EQ(shown(skeleton, "head"), "b-face");
    EXPECT_TRUE(skeleton.setAttachment("head", ""));
    EXPECT_EQ(shown(skeleton, "head"), "-");
    EXPECT_EQ(skeleton.getAttachment(0, ""), nullptr);
}

// Hand-written files may repeat or skip "order" numbers: every constraint still runs, in order.
TEST(Skeleton, ConstraintsWithRepeatedOrSparseOrdersAllRun) {
    // Constraints without an "order" count as 0 here. Sorting -1, 0, 0, 7 gives first, ik1, ik2,
    // tc, with the two equal ones staying in file order.
    auto data = readUntextured(R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root"},{"name":"a","parent":"root","length":5},{"name":"b","parent":"root","length":5},
               {"name":"t","parent":"root","x":9}],
      "ik":[{"name":"ik1","bones":["a"],"target":"t"},{"name":"ik2","bones":["b"],"target":"t"}],
      "transform":[{"name":"tc","order":7,"bones":["b"],"target":"a"},{"name":"first","order":-1,"bones":["a"],"target":"t"}]})",
                               "orders.json");
    Skeleton skeleton(*data);
    std::vector<std::string> constraints;
    // Bones are filtered out because only the order among the constraints is being tested.
    for (Updatable* item : skeleton.updateCacheList())
        if (!dynamic_cast<Bone*>(item)) constraints.push_back(cacheName(item));
    EXPECT_EQ(constraints, (std::vector<std::string>{"transform:first", "ik:ik1", "ik:ik2", "transform:tc"}));
}

// Attaching a skeleton to a bone of another: the root takes that bone's full transform.
TEST(Skeleton, FollowsAForeignParentBone) {
    auto holder = readUntextured(R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root"},{"name":"hand","parent":"root","x":100,"rotation":90,"scaleX":2,"scaleY":2}]})",
                                 "holder.json");
    auto held = readUntextured(R"({"skeleton":{"spine":"4.2.22"},
      "bones":[{"name":"root","x":10},{"name":"tip","parent":"root","x":5}]})",
                               "held.json");
    Skeleton arm(*holder), toy(*held);
    // The holder has to be updated first: the toy is placed by the hand's world transform, which
    // has not been worked out before this call.
    arm.updateWorldTransform(Physics::None);
    toy.updateWorldTransform(Physics::None, *arm.findBone("hand"));
    const Bone& tip = *toy.findBone("tip");
    // hand: origin (100, 0), x axis up, doubled; toy root at 10 along it, tip 5 further.
    EXPECT_NEAR(toy.rootBone()->worldX, 100, 1e-3f);
    // The toy root's x of 10 runs along the hand's x axis, which points up and is doubled, so it
    // ends at y = 20. The tip is 5 further, and (10 + 5) * 2 = 30.
    EXPECT_NEAR(toy.rootBone()->worldY, 20, 1e-3f);
    EXPECT_NEAR(tip.worldY, 30, 1e-3f);
    // The tip has no rotation or scale of its own, so the 90 degrees and the factor 2 must have
    // come down from the hand through the toy's root.
    EXPECT_NEAR(tip.getWorldRotationX(), 90, 1e-3f);
    EXPECT_NEAR(tip.getWorldScaleX(), 2, 1e-5f);
}

// A long chain must neither overflow the stack nor take quadratic time to load and sort.
TEST(Skeleton, DeepBoneChainsLoadAndPose) {
    const int depth = 50000;
    // Each bone names the one before it as its parent and sits 1 unit along from it, so the last
    // of the 50000 ends at x = 49999.
    std::string json = R"({"skeleton":{"spine":"4.2.22"},"bones":[{"name":"b0"})";
    for (int i = 1; i < depth; ++i)
        json += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string(i - 1) + "\",\"x\":1}";
    json += "]}";
    auto data = readUntextured(json, "chain.json");
    Skeleton skeleton(*data);
    skeleton.updateWorldTransform(Physics::Update);
    // One entry for each bone: none is lost, and none is added again as the parent of a later one.
    EXPECT_EQ(skeleton.updateCacheList().size(), static_cast<size_t>(depth));
    // The tolerance is a whole unit because the position is a sum of 50000 float steps.
    EXPECT_NEAR(skeleton.bones().back()->worldX, depth - 1, 1);
}

TEST(Slot, DeformSurvivesOnlySwitchesWithinOneTimelineAttachment) {
    auto data = readUntextured(kSkinsJson, "skins.json");
    Skeleton skeleton(*data);
    Slot& slot = *skeleton.findSlot("head");
    // The slot is handed plain pointers, so these variables keep the meshes alive for as long as
    // it shows them.
    auto mesh = std::make_shared<MeshAttachment>("mesh");
    auto linked = mesh->newLinkedMesh();
    auto other = std::make_shared<MeshAttachment>("other");
    slot.setAttachment(mesh.get());
    // The size of the deform only has to be recognisable: the test looks at whether it is kept or
    // cleared and never computes vertices from it.
    slot.deform = {1, 2};
    slot.sequenceIndex = 3;
    slot.setAttachment(linked.get()); // same timelines: deform kept
    EXPECT_EQ(slot.deform.size(), 2u);
    EXPECT_EQ(slot.sequenceIndex, 3);
    slot.setAttachment(linked.get()); // no change
    EXPECT_EQ(slot.deform.size(), 2u);
    // This mesh is not linked to the first, so offsets made for the old vertices would bend the
    // wrong ones. The deform is dropped and the sequence index goes back to -1.
    slot.setAttachment(other.get());
    EXPECT_TRUE(slot.deform.empty());
    EXPECT_EQ(slot.sequenceIndex, -1);
    // Filled again because the switch above emptied it; otherwise the check after clearing the
    // slot would pass without proving anything.
    slot.deform = {1, 2};
    slot.setAttachment(nullptr);
    EXPECT_TRUE(slot.deform.empty());
}

// googletest allows only letters, digits and underscores in a generated name, so "spineboy-ess"
// becomes "spineboy_ess". The names must also stay distinct after that change.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleSkeleton, ::testing::ValuesIn(kExamples), [](const auto& test) {
    std::string n = test.param.name;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

} // namespace
