/*
 * Plays a small skeleton on a headless stage and checks what a node reports after each call or
 * batch of frames. Nodes made by addTiny() sit on the running scene, so stage.step() advances
 * their tracks by 1/60 s a frame, and bones, slots, track entries and listener calls are then
 * compared with values worked out by hand. The tests also cover failed loads, removal from inside
 * a listener, and attachment data that is private to a node or common to several.
 */
#include "../SkeletonFiles.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "support/HeadlessStage.h"
#include "support/LogCapture.h"

#include "spine/Animation.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Event.h"
#include "spine/EventData.h"
#include "spine/Slot.h"
#include "spine/TrackEntry.h"

#include <string>
#include <vector>

namespace {

using stage::SkeletonAnimation;

class SkeletonAnimationTest : public skeltest::SkeletonFiles {
  protected:
    // The override hides the base version, so that one has to be called here. The scene is already
    // running when a test adds its first node.
    void SetUp() override {
        SkeletonFiles::SetUp();
        scene = stage::Scene::create();
        stage.run(scene);
    }
    /// A node from the tiny files, on the running scene.
    SkeletonAnimation* addTiny() {
        // The returned pointer does not own the node. A test that takes it off the scene and still
        // needs it must hold a RefPtr first.
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas");
        scene->addChild(node);
        return node;
    }
    // A missing slot and a slot with no attachment both read as "-", so a mistyped slot name looks
    // like an empty slot.
    static std::string attachmentOf(const spine::Slot* slot) {
        return slot && slot->attachment() ? slot->attachment()->name() : "-";
    }

    support::HeadlessStage stage;
    stage::Scene* scene = nullptr;
};

TEST_F(SkeletonAnimationTest, StartsInTheSetupPoseWithBonesSlotsAndSkins) {
    SkeletonAnimation* node = addTiny();
    ASSERT_TRUE(node->isLoaded());
    spine::Bone* body = node->findBone("body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->x, 10);
    EXPECT_FLOAT_EQ(body->worldX, 10); // world transform is ready before the first frame
    EXPECT_FLOAT_EQ(body->worldY, 20);
    EXPECT_FLOAT_EQ(SkeletonAnimation::getBoneNodeRotation(node->findBone("arm")), -90);
    // Bone names are matched with case.
    EXPECT_EQ(node->findBone("Body"), nullptr);
    EXPECT_EQ(attachmentOf(node->findSlot("body")), "box");

    // Changing the skin swaps the attachment already in the slot, from "box" to "spots", without a
    // frame step.
    EXPECT_TRUE(node->setSkin("spotted"));
    EXPECT_EQ(attachmentOf(node->findSlot("body")), "spots");
    {
        support::LogCapture log;
        // Three refusals, one error each: an unknown skin, an unknown attachment on a real slot,
        // and an unknown slot.
        EXPECT_FALSE(node->setSkin("striped"));
        EXPECT_TRUE(log.hasError("striped"));
        EXPECT_FALSE(node->setAttachment("dirt1", "mud"));
        EXPECT_FALSE(node->setAttachment("dirt9", "dirt"));
        EXPECT_EQ(log.errors().size(), 3u);
    }
    // The refused calls above left the slot as it was.
    EXPECT_EQ(attachmentOf(node->findSlot("dirt1")), "dirt");
    EXPECT_TRUE(node->setAttachment("dirt1", ""));
    EXPECT_EQ(attachmentOf(node->findSlot("dirt1")), "-");
    EXPECT_TRUE(node->setAttachment("dirt1", "dirt"));
    EXPECT_EQ(attachmentOf(node->findSlot("dirt1")), "dirt");

    // Moving a bone by hand shows after updating the world transform.
    body->x = 30;
    node->updateWorldTransform();
    EXPECT_FLOAT_EQ(body->worldX, 30);
}

TEST_F(SkeletonAnimationTest, MissingFilesGiveAnEmptyNodeThatIgnoresEveryCall) {
    support::LogCapture log;
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("nothing.json", "tiny.atlas");
    // A failed load still returns a node, so callers have to ask isLoaded() instead of testing the
    // pointer.
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(log.hasError("nothing.json"));
    scene->addChild(node);
    EXPECT_FALSE(node->isLoaded());
    EXPECT_EQ(node->setAnimation(0, "idle", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "idle", true), nullptr);
    EXPECT_EQ(node->findBone("body"), nullptr);
    EXPECT_EQ(node->findSlot("body"), nullptr);
    EXPECT_FALSE(node->setSkin("spotted"));
    EXPECT_FALSE(node->setAttachment("body", "box"));
    // These calls return nothing to check; getting past them without a crash is the test.
    node->setMix("idle", "jump", 0.2f);
    node->clearTrack(0);
    node->updateWorldTransform();
    stage.step(2);
    EXPECT_EQ(node->getBoundingBox().size.width, 0);
    EXPECT_FALSE(stage.renderer().wasDrawn(node));
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr)->isLoaded(), false);
}

TEST_F(SkeletonAnimationTest, TracksAdvanceInTheFrameStepOnlyOnTheTree) {
    SkeletonAnimation* node = addTiny();
    // This node has no parent to keep it alive, so the RefPtr does.
    stage::RefPtr<SkeletonAnimation> offTree(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
    ASSERT_NE(node->setAnimation(0, "jump", false), nullptr);
    offTree->setAnimation(0, "jump", false);
    stage.step(15); // 0.25 s of a linear 0 → 100 over 0.5 s
    // The body starts at 20 and the jump is halfway after 0.25 of 0.5 s: 20 + 100 * 0.5 = 70.
    EXPECT_NEAR(node->findBone("body")->worldY, 70, 1e-3);
    EXPECT_NEAR(node->getCurrent(0)->trackTime(), 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(offTree->findBone("body")->worldY, 20);

    // Leaving the tree pauses it; coming back resumes where it was.
    stage::RefPtr<SkeletonAnimation> keep(node);
    // Without the reference in keep, this would destroy the node, as the scene holds the only
    // other one.
    node->removeFromParent();
    stage.step(5);
    scene->addChild(node);
    stage.step(3);
    // 15 + 3 frames on the tree make 18 / 60 = 0.3 s; the five frames spent off it do not count.
    EXPECT_NEAR(node->getCurrent(0)->trackTime(), 0.3f, 1e-5);
}

TEST_F(SkeletonAnimationTest, QueuesClearsAndMixesTracks) {
    SkeletonAnimation* node = addTiny();
    // A mix set for a pair wins over the default. Going from jump to idle takes 0.2 s, while idle
    // to wave has no pair of its own and falls back to 0.05 s.
    node->setMix("jump", "idle", 0.2f);
    node->setDefaultMix(0.05f);
    {
        support::LogCapture log;
        // One error comes from the mix with an unknown animation and the second from trying to
        // play it.
        node->setMix("jump", "fly", 1);
        EXPECT_EQ(node->setAnimation(1, "fly", true), nullptr);
        EXPECT_EQ(log.errors().size(), 2u);
        EXPECT_TRUE(log.hasError("fly"));
    }
    node->setAnimation(0, "jump", false);
    spine::TrackEntry* idle = node->addAnimation(0, "idle", true, 0);
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->mixDuration(), 0.2f);
    // 40 frames are about 0.67 s, past the end of the 0.5 s jump, so the queued entry has become
    // the current one.
    stage.step(40);
    ASSERT_EQ(node->getCurrent(0), idle);
    EXPECT_EQ(idle->animation().name(), "idle");
    EXPECT_FLOAT_EQ(node->setAnimation(0, "wave", true)->mixDuration(), 0.05f);

    // Clearing stops the track and keeps the pose it left.
    stage.step(10);
    const float rotation = node->findBone("arm")->rotation;
    // The arm must have turned by now, or the comparison after clearing would prove nothing.
    EXPECT_GT(rotation, 0);
    node->clearTrack(0);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    stage.step(10);
    EXPECT_FLOAT_EQ(node->findBone("arm")->rotation, rotation);
}

TEST_F(SkeletonAnimationTest, ListenersHearEntryFirstThenNodeAndEndWithTheirEntry) {
    SkeletonAnimation* node = addTiny();
    std::vector<std::string> heard;
    // The listeners hold references to a local vector, while the node belongs to the fixture's
    // stage and lives longer. No frame may run once the test body has returned.
    node->setCompleteListener([&](spine::TrackEntry* e) { heard.push_back("node complete " + e->animation().name()); });
    node->setEventListener([&](spine::TrackEntry*, const spine::Event* ev) {
        heard.push_back("node event " + ev->data().name + " " + std::to_string(ev->intValue));
    });
    spine::TrackEntry* idle = node->setAnimation(0, "idle", false);
    node->setTrackCompleteListener(idle, [&](spine::TrackEntry*) { heard.push_back("entry complete"); });
    node->setTrackEventListener(idle, [&](spine::TrackEntry*, const spine::Event*) { heard.push_back("entry event"); });
    stage.step(90); // 1.5 s of a 1 s animation: one event, one completion
    // The order holds for each occurrence: the entry hears the event before the node does, and
    // later the same for the completion.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"entry event", "node event pop 7", "entry complete", "node complete idle"}));

    // A replaced entry's own listeners are gone with it; the node's stay.
    heard.clear();
    spine::TrackEntry* jump = node->setAnimation(0, "jump", false);
    node->setTrackCompleteListener(jump, [&](spine::TrackEntry*) { heard.push_back("jump entry complete"); });
    // This replaces jump before a single frame has run, so its completion is not reported. The new
    // idle entry starts without listeners of its own, which leaves only the two lines from the
    // node.
    node->setAnimation(0, "idle", false);
    stage.step(90);
    EXPECT_EQ(heard, (std::vector<std::string>{"node event pop 7", "node complete idle"}));
}

TEST_F(SkeletonAnimationTest, AListenerMayRemoveItsNodeOrStartAnother) {
    SkeletonAnimation* node = addTiny();
    int completions = 0;
    spine::TrackEntry* jump = node->setAnimation(0, "jump", false);
    // The node pointer is captured by value, and removing the node comes last because the node may
    // be gone afterwards.
    node->setTrackCompleteListener(jump, [&, node](spine::TrackEntry*) {
        ++completions;
        node->setAnimation(0, "idle", true);
        node->removeFromParent(); // the scene held the only reference
    });
    // 60 frames run well past the end of the 0.5 s jump. The count stays at one because the
    // listener belongs to the jump entry, not to the looping idle it starts.
    stage.step(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SkeletonAnimationTest, AttachmentColoursArePerNodeUnlessTheDataIsShared) {
    // Expects a node whose "dirt1" slot holds an attachment with a colour; nothing here checks for
    // null.
    auto alphaOf = [](SkeletonAnimation* n) {
        return SkeletonAnimation::getAttachmentColor(n->findSlot("dirt1")->attachment())->a;
    };
    SkeletonAnimation* a = addTiny();
    SkeletonAnimation* b = addTiny();
    ASSERT_NE(SkeletonAnimation::getAttachmentColor(a->findSlot("dirt1")->attachment()), nullptr);
    // The returned pointer leads into the attachment itself, so writing through it changes the
    // colour in place.
    SkeletonAnimation::getAttachmentColor(a->findSlot("dirt1")->attachment())->a = 0.1f;
    // 128 / 255 is the alpha b had from loading. Although both nodes come from the same files, the
    // write to a does not reach it.
    EXPECT_FLOAT_EQ(alphaOf(b), 128 / 255.f);

    // Nodes created from one data object use the same attachments, so a colour set through c shows
    // in d.
    auto shared = stage::SkeletonDataCache::getInstance()->getSkeletonData("tiny.json", "tiny.atlas");
    SkeletonAnimation* c = SkeletonAnimation::createWithData(shared);
    SkeletonAnimation* d = SkeletonAnimation::createWithData(shared);
    scene->addChild(c);
    scene->addChild(d);
    SkeletonAnimation::getAttachmentColor(c->findSlot("dirt1")->attachment())->a = 0.3f;
    EXPECT_FLOAT_EQ(alphaOf(d), 0.3f);
    EXPECT_EQ(SkeletonAnimation::getAttachmentColor(nullptr), nullptr);
}

TEST_F(SkeletonAnimationTest, BoundingBoxIsTheVisibleHullInTheParentsSpace) {
    SkeletonAnimation* node = addTiny();
    node->setPosition(100, 50);
    node->setScale(2);
    // box: 20 × 10 around (10, 20); the dirt squares lie inside it.
    const stage::Rect box = node->getBoundingBox();
    // The hull spans x 0 to 20 and y 15 to 25 in the node's space. Scaled by 2 and moved by (100,
    // 50), its corner is (100, 80) and its size 40 × 20.
    EXPECT_NEAR(box.origin.x, 100, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);
    for (const char* slot : {"body", "dirt1", "glow"}) node->setAttachment(slot, "");
    EXPECT_EQ(node->getBoundingBox().size.width, 0);
    // With no visible hull, the box still sits at the node's own position instead of at zero.
    EXPECT_EQ(node->getBoundingBox().origin.x, 100);
}

} // namespace
