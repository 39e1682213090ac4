/*
 * Builds the small world in which the tests handle a tool and a pet with simulated touches. SetUp
 * writes two hand-made Spine skeletons to the test's content folder, starts a headless stage with
 * one scene and layer, and resets the shared game data. The helpers then put a pet and a tool on
 * that layer, turn bone positions into layer points and send finger movements through touch_. The
 * pet helpers read pet_, so a pet has to be assigned before they are called. TearDown takes
 * everything down while the objects it depends on still exist.
 */
#include "PropsFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "game/data/GameSharedData.h"
#include "game/props/ActionProp.h"
#include "game/scene/PointerTutorial.h"
#include "spine/Animation.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Slot.h"
#include "spine/TrackEntry.h"

#include <filesystem>

namespace {
// One page with one region, "box", serves both skeletons. The page name test.png has to match the
// picture that SetUp copies beside the atlas files.
const char* const ATLAS = "test.png\nsize: 64, 64\nfilter: Linear, Linear\nbox\n  bounds: 0, 0, 16, 16\n";

// A timeline that only gives the animation its length.
std::string lasting(const char* bone, double seconds) {
    // Both keys hold the value 0, so the bone does not turn, and the time of the last key becomes
    // the duration: lasting("art", 0.5) has keys at 0 and 0.500000.
    return std::string("{\"bones\":{\"") + bone +
           "\":{\"rotate\":[{\"time\":0,\"value\":0},{\"time\":" + std::to_string(seconds) + ",\"value\":0}]}}}";
}

// targetBone lies 40 below mainBone, so the tip and the point where a finger grabs the tool
// differ. dragTo and placeTipOn have to allow for that gap.
std::string toolJson() {
    return std::string(R"({"skeleton":{"spine":"4.2.0"},
"bones":[{"name":"root"},{"name":"mainBone","parent":"root"},{"name":"targetBone","parent":"mainBone","y":-40},
         {"name":"art","parent":"mainBone"}],
"slots":[{"name":"picture","bone":"art","attachment":"picture"}],
"skins":[{"name":"default","attachments":{"picture":{"picture":{"path":"box","width":16,"height":16}}}}],
"animations":{"IdleActive":)") +
           lasting("art", 0.1) + ",\"IdleDisable\":" + lasting("art", 0.1) + ",\"Action3\":" + lasting("art", 0.2) +
           ",\"Action1\":" + lasting("art", 0.5) + ",\"Action2\":" + lasting("art", 0.5) + "}}";
}

// The three thorns sit 100 apart at height 100, far enough from each other for a test to aim at
// one. The slots mouth1 and InjectionBone1 name no attachment and so start empty.
std::string petJson() {
    std::string json = R"({"skeleton":{"spine":"4.2.0"},
"bones":[{"name":"root"},{"name":"body","parent":"root"},
  {"name":"Thorn1","parent":"root","x":-100,"y":100},{"name":"Thorn2","parent":"root","y":100},
  {"name":"Thorn3","parent":"root","x":100,"y":100},{"name":"mouth1","parent":"root","y":250},
  {"name":"hair1","parent":"root","x":-100,"y":200},{"name":"hair2","parent":"root","x":100,"y":200},
  {"name":"bubble1","parent":"root"},{"name":"InjectionBone1","parent":"root","x":200},
  {"name":"dirt1","parent":"root","x":-200},{"name":"dirt2","parent":"root","x":-200,"y":50}],
"slots":[{"name":"Thorn1","bone":"Thorn1","attachment":"Thorn"},{"name":"Thorn2","bone":"Thorn2","attachment":"Thorn"},
  {"name":"Thorn3","bone":"Thorn3","attachment":"Thorn"},{"name":"mouth1","bone":"mouth1"},
  {"name":"hair1","bone":"hair1","attachment":"hair"},{"name":"hair2","bone":"hair2","attachment":"hair"},
  {"name":"bubble1","bone":"bubble1","color":"ffffff00","attachment":"bubble"},
  {"name":"InjectionBone1","bone":"InjectionBone1"},
  {"name":"dirt1","bone":"dirt1","attachment":"dirt"},{"name":"dirt2","bone":"dirt2","attachment":"dirt"}],
"skins":[{"name":"default","attachments":{)";
    // Pairs of slot and attachment name. Spine looks an attachment up by both, so "Thorn" needs an
    // entry under each of its three slots, and a pair has to match the attachment named in "slots"
    // above.
    const char* shown[][2] = {{"Thorn1", "Thorn"}, {"Thorn2", "Thorn"},   {"Thorn3", "Thorn"}, {"hair1", "hair"},
                              {"hair2", "hair"},   {"bubble1", "bubble"}, {"dirt1", "dirt"},   {"dirt2", "dirt"}};
    bool first = true;
    for (auto& s : shown) {
        if (!first) json += ",";
        first = false;
        // The bubble starts hidden: it is rubbed on.
        const char* color = std::string(s[1]) == "bubble" ? ",\"color\":\"ffffff00\"" : "";
        json += std::string("\"") + s[0] + "\":{\"" + s[1] + "\":{\"path\":\"box\",\"width\":16,\"height\":16" + color +
                "}}";
    }
    json += "}}],\"animations\":{";
    const char* names[] = {"Happy", "Eating", "dance3", "HappyJump", "Afraid", "Upset"};
    // Each name may end with a comma because "BP machine" is added after the loop, which keeps the
    // JSON valid.
    for (const char* n : names) json += std::string("\"") + n + "\":" + lasting("body", 1.0) + ",";
    json += "\"BP machine\":" + lasting("body", 0.5) + "}}";
    return json;
}
} // namespace

void PropsFixture::SetUp() {
    GameFixture::SetUp();
    // The test's own files first, then the generated pack (plate, sparkle, pointer, catalogue).
    stage::FileUtils::getInstance()->addSearchPath(LUMARO_CONTENT_DIR);
    writeContent("res/Test/Tool.json", toolJson());
    writeContent("res/Test/Tool.atlas", ATLAS);
    writeContent("res/Test/Pet.json", petJson());
    writeContent("res/Test/Pet.atlas", ATLAS);
    // copy_file creates no folders, so res/Test has to exist by now.
    std::filesystem::copy_file(std::string(LUMARO_CONTENT_DIR) + "/res/Props/plate.png",
                               contentDir_ + "/res/Test/test.png");
    stage_ = std::make_unique<support::HeadlessStage>();
    // Pictures get their true sizes (the plate's width places it).
    stage::TextureCache::getInstance()->setRenderer(&stage_->renderer());
    events_ = std::make_unique<support::EventRecorder>(std::initializer_list<std::string>{
        ActionProp::EVENT_COMPLETE, "__cc_Action_Event_Prop_Complete", "__cc_Action_Event_Disable_All",
        "__cc_Action_Event_Disable_Navigation", "__cc_Action_Event_Enable_Navigation", "__cc_Action_Event_Enable_All",
        "EVENT_AWARD_STAR"});
    scene_ = stage::Scene::create();
    layer_ = stage::Layer::create();
    scene_->addChild(layer_);
    stage_->run(scene_);
    // The shared data is a single instance that outlives a test. TapToPlaceTest, for one, sets
    // sceneType to 1 and requests a food, which would otherwise carry over.
    GameSharedData* shared = GameSharedData::getInstance();
    shared->sceneType = 0;
    shared->lvl = 1;
    shared->requestedFood.clear();
    shared->helpPointers.clear();
}

// The order matters: the texture cache holds the address of the stage's renderer, so it lets go of
// it before stage_ is destroyed. TapToPlaceTest also calls TearDown and SetUp between its cases,
// so SetUp has to be able to start again from here.
void PropsFixture::TearDown() {
    GameSharedData::getInstance()->helpPointers.clear();
    events_.reset();
    stage::TextureCache::getInstance()->removeAllTextures();
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    stage_.reset();
    GameFixture::TearDown();
}

stage::SkeletonAnimation* PropsFixture::makePet() {
    pet_ = stage::SkeletonAnimation::createWithJsonFile("res/Test/Pet.json", "res/Test/Pet.atlas", 1.0f);
    EXPECT_TRUE(pet_ && pet_->isLoaded());
    layer_->addChild(pet_);
    pet_->setPosition(PET_X, PET_Y);
    // Computes the bones' world positions now, before any frame has run.
    pet_->updateWorldTransform();
    return pet_;
}

ActionProp* PropsFixture::makeTool(stage::SkeletonAnimation* pet) {
    ActionProp* tool = ActionProp::create("res/Test/Tool", pet);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. The caller gets null
    // after the reported failure.
    EXPECT_NE(tool, nullptr);
    if (!tool) return nullptr;
    layer_->addChild(tool);
    tool->setPosition(TOOL_X, TOOL_Y);
    return tool;
}

// Scales the bone's position in the skeleton and adds the pet's position; rotation of the pet node
// is not applied. Thorn1 at (-100, 100) on a pet at (900, 300) with scale 1 gives (800, 400).
stage::Vec2 PropsFixture::petBone(const std::string& name) const {
    pet_->updateWorldTransform();
    const spine::Bone* bone = pet_->findBone(name);
    EXPECT_NE(bone, nullptr) << name;
    if (!bone) return {};
    return pet_->getPosition() + stage::Vec2(bone->worldX * pet_->getScaleX(), bone->worldY * pet_->getScaleY());
}

stage::Vec2 PropsFixture::tip(const ActionProp* tool) {
    tool->skeleton->updateWorldTransform();
    return tool->getPosition() +
           stage::Vec2(tool->targetBone->worldX * tool->getScaleX(), tool->targetBone->worldY * tool->getScaleY());
}

// Example with a resting tool at (300, 300): the grab point is (300, 300) and the tip (300, 260),
// so for a target of (900, 400) the finger goes to (900, 440).
stage::Vec2 PropsFixture::dragTo(ActionProp* tool, stage::Vec2 to, int frames, int hold) {
    tool->skeleton->updateWorldTransform();
    const stage::Vec2 grab = tool->convertToWorldSpace(stage::Vec2(tool->mainBone->worldX, tool->mainBone->worldY));
    // The tip hangs below the main bone: aim the finger so that the tip lands on `to`.
    const stage::Vec2 finger = to + (grab - tip(tool));
    touch_.down(grab);
    step();
    for (int i = 1; i <= frames; ++i) {
        // The fraction reaches exactly 1 on the last pass, so the finger ends on its goal without
        // rounding drift from added steps.
        touch_.move(grab + (finger - grab) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
    step(hold);
    return finger;
}

// Shifts the whole tool by the distance the tip is off, without any touch: a tip at (300, 260)
// meant for (900, 400) moves the tool by (600, 140).
void PropsFixture::placeTipOn(ActionProp* tool, stage::Vec2 point) {
    tool->setPosition(tool->getPosition() + (point - tip(tool)));
}

// Only presses; no frame runs here, so the caller has to step.
void PropsFixture::hold(const ActionProp* tool, intptr_t finger) {
    tool->skeleton->updateWorldTransform();
    touch_.down(tool->convertToWorldSpace(stage::Vec2(tool->mainBone->worldX, tool->mainBone->worldY)), finger);
}

void PropsFixture::makeHelpPointers() {
    for (int i = 0; i < 11; ++i) {
        PointerTutorial* pointer = PointerTutorial::create();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(pointer, nullptr);
        layer_->addChild(pointer, 100);
        GameSharedData::getInstance()->helpPointers.pushBack(pointer);
    }
}

// An unknown slot name gives "" just like a slot without an attachment.
std::string PropsFixture::attachmentOf(const std::string& slot) const {
    const spine::Slot* s = pet_->findSlot(slot);
    return s && s->attachment() ? s->attachment()->name() : std::string();
}

std::string PropsFixture::animationOn(const stage::SkeletonAnimation* skeleton, int track) {
    spine::TrackEntry* entry = skeleton->getCurrent(track);
    return entry ? entry->animation().name() : std::string();
}
