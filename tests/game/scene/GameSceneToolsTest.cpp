/*
 * Plays the hospital, kitchen, playground and toilet scenes through simulated touches and events,
 * and checks which tools a scene offers, when they count as done and which scene follows. The
 * helpers read the state on screen: slot pictures from the pet's skeleton, and layer points from
 * bones, so that the fixture can put a finger on a tool and steer its tip to a spot. A finished
 * scene shows in two stages: the shared sceneType changes while the old scene still runs, and the
 * next scene is running only after some more simulated seconds. The tests therefore check
 * sceneType first, step the clock, and then ask for the running scene.
 */
#include "PlayFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayerPrefs.h"
#include "game/menus/InGameUI.h"
#include "game/menus/SelectLevelScene.h"
#include "game/props/ActionProp.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "game/scene/PointerTutorial.h"
#include "game/scene/SetupSceneData.h"
#include "game/scene/StarMeter.h"
#include "spine/Animation.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Slot.h"
#include "spine/TrackEntry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
// Sending this event by hand makes the scene react as if a tool had just finished, without playing
// the tool.
constexpr const char* TOOL_DONE = "__cc_Action_Event_Finished";

// Keeps the order of the panel's items, so comparing the result with a list checks the order as
// well as the contents.
std::vector<std::string> filesOf(const Panel* panel) {
    std::vector<std::string> files;
    for (ActionProp* tool : panel->items) files.push_back(tool->fileName);
    return files;
}

std::vector<bool> enabledOf(const Panel* panel) {
    std::vector<bool> on;
    for (ActionProp* tool : panel->items) on.push_back(tool->enabled);
    return on;
}

// Gives an empty string both for a slot that does not exist and for one that shows no picture, so
// a check against "" cannot tell the two apart.
std::string shownIn(stage::SkeletonAnimation* pet, const char* slotName) {
    spine::Slot* slot = pet->findSlot(slotName);
    return slot && slot->attachment() ? slot->attachment()->name() : std::string();
}

// Returns the first tool with that file, or null if the panel has none; callers assert on the
// result before using it.
ActionProp* toolOfFile(const Panel* panel, const std::string& file) {
    for (ActionProp* tool : panel->items)
        if (tool->fileName == file) return tool;
    return nullptr;
}

/// Layer point of a pet bone (the play layer is unscaled at 1920 × 1080).
stage::Vec2 petBone(stage::SkeletonAnimation* pet, const std::string& name) {
    // The world coordinates of a bone are computed from the pose, so they have to be refreshed
    // before they are read.
    pet->updateWorldTransform();
    spine::Bone* bone = pet->findBone(name);
    if (!bone) return {};
    return pet->getPosition() + stage::Vec2(bone->worldX * pet->getScaleX(), bone->worldY * pet->getScaleY());
}

// Same sum as for a pet bone: tool position plus the bone's offset times the tool's scale. The
// tool's own rotation is not taken into account, and the result is a layer point only while the
// tool is a direct child of the scene.
stage::Vec2 tipOf(const ActionProp* tool) {
    tool->skeleton->updateWorldTransform();
    return tool->getPosition() +
           stage::Vec2(tool->targetBone->worldX * tool->getScaleX(), tool->targetBone->worldY * tool->getScaleY());
}

stage::Vec2 mainBoneOf(const ActionProp* tool) {
    tool->skeleton->updateWorldTransform();
    return tool->getPosition() +
           stage::Vec2(tool->mainBone->worldX * tool->getScaleX(), tool->mainBone->worldY * tool->getScaleY());
}
} // namespace

class SceneToolsTest : public PlayFixture {
  protected:
    /// Puts a finger down on the tool's main bone; returns where.
    stage::Vec2 grab(ActionProp* tool) {
        // Does not check that the tool took the touch. Tests that depend on it look at `dragging`
        // afterwards, and one test expects the grab to fail.
        const stage::Vec2 finger = mainBoneOf(tool);
        touch_.down(finger);
        step();
        return finger;
    }
    /// Moves the held finger over 20 frames so that the tool's tip comes to `to`, then holds 20 frames.
    stage::Vec2 glideTipTo(ActionProp* tool, stage::Vec2 finger, stage::Vec2 to) {
        // The tool is held by its main bone but works with its tip, so the finger must stop short
        // of the target by the offset between them. With the finger at (100, 100), the tip at
        // (130, 160) and the target at (500, 400), the offset is (-30, -60) and the finger goes to
        // (470, 340).
        const stage::Vec2 aim = to + (finger - tipOf(tool));
        // The fraction runs from 1/20 to 20/20, so the last move lands on `aim`. A step after each
        // move lets the scene see the points in between instead of one jump.
        for (int i = 1; i <= 20; ++i) {
            touch_.move(finger + (aim - finger) * (static_cast<float>(i) / 20.0f));
            step();
        }
        // The finger stays down here. The caller gets its position back, to lift it or to start
        // another glide from the same point.
        step(20);
        return aim;
    }
};

TEST_F(SceneToolsTest, EachKindFillsThePanelInTableOrderAndSwitchesOnWhatItShould) {
    struct Case {
        int kind, lvl;
        std::vector<SetupSceneData::Tool> tools;
        bool sequential;
    };
    // The expected lists come from the same tables the game uses, so the cases check how a table
    // reaches the panel, not what the table holds.
    const Case cases[] = {
        {GameScene::SCENE_HOSPITAL, 10, SetupSceneData::hospitalTools("XRIC"), true}, // Building1 Level10
        {GameScene::SCENE_HOSPITAL, 1, SetupSceneData::hospitalTools("E"), true},
        {GameScene::SCENE_PLAYGROUND, 4, SetupSceneData::playgroundTools(), false},
        {GameScene::SCENE_TOILET, 10, SetupSceneData::toiletTools(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.lvl);
        GameScene* scene = start(c.kind, c.lvl);
        ASSERT_NE(scene, nullptr);
        stepSeconds(2); // the panel's pop-in of the first page is over
        std::vector<std::string> expected;
        for (const auto& t : c.tools) expected.push_back(t.file);
        EXPECT_EQ(filesOf(scene->panel), expected);
        // A sequential scene starts with its first tool alone switched on, any other with all of
        // them: three tools give true, false, false in the first case and three times true in the
        // second.
        std::vector<bool> on(expected.size(), !c.sequential);
        if (c.sequential && !on.empty()) on[0] = true;
        EXPECT_EQ(enabledOf(scene->panel), on);
        // Bounded by both sizes, because a failed EXPECT above does not stop the test and a
        // shorter panel would otherwise be read past its end.
        for (std::size_t i = 0; i < c.tools.size() && i < scene->panel->items.size(); ++i) {
            ActionProp* tool = scene->panel->items[i];
            EXPECT_EQ(tool->getParent(), scene);
            EXPECT_TRUE(tool->useDragAnimation);
            EXPECT_EQ(tool->dragAnimation, c.tools[i].dragAnimation);
            EXPECT_FLOAT_EQ(tool->getScale(), c.tools[i].scale);
        }
    }
}

TEST_F(SceneToolsTest, HospitalShowsTheComplaintsItsToolsTreat) {
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 1); // "E": thorns
    ASSERT_NE(scene, nullptr);
    for (const char* slot : {"Thorn1", "Thorn2", "Thorn3"}) EXPECT_EQ(shownIn(scene->pet, slot), "Thorn") << slot;
}

TEST_F(SceneToolsTest, PlaygroundHasItsStarMeter) {
    GameScene* scene = start(GameScene::SCENE_PLAYGROUND, 1);
    ASSERT_NE(scene, nullptr);
    int meters = 0;
    // Counting instead of stopping at the first match makes a second meter fail the test as well
    // as a missing one.
    for (stage::Node* child : scene->getChildren())
        if (dynamic_cast<StarMeter*>(child)) ++meters;
    EXPECT_EQ(meters, 1);
}

TEST_F(SceneToolsTest, KitchenAsksForEachFoodOnceThenSwitchesOnTheTissueWhichEndsTheMeal) {
    GameScene* scene = start(GameScene::SCENE_KITCHEN, 2);
    ASSERT_NE(scene, nullptr);
    Panel* panel = scene->panel;
    // Eight foods plus the tissue, which comes last and stays off until the foods are eaten.
    ASSERT_EQ(panel->items.size(), 9u);
    ActionProp* tissue = panel->items.back();
    EXPECT_EQ(tissue->getName(), "tissue");
    EXPECT_FALSE(tissue->enabled);
    EXPECT_EQ(panel->foodLeft, 7); // eight foods, the first already asked for
    ASSERT_NE(scene->foodPopUp, nullptr);

    std::set<std::string> asked;
    for (int food = 0; food < 8; ++food) {
        // Has to be a copy: the event sent further down replaces the shared request with the next
        // wish.
        const std::string wish = GameSharedData::getInstance()->requestedFood;
        SCOPED_TRACE(wish);
        EXPECT_TRUE(asked.insert(wish).second) << "asked twice";
        ActionProp* tool = toolOfFile(panel, wish);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(scene->foodPopUp->isVisible());
        EXPECT_EQ(scene->foodPopUp->getChildrenCount(), 1u);
        // Must be set before the event, since the panel picks the next wish from the foods not yet
        // eaten; otherwise the same food could be asked for again.
        tool->eaten = true; // what the food step does when the pet eats it
        sendEvent(TOOL_DONE);
        // Holds after the eighth food too: that event hides the wish and switches on the tissue
        // but does not end the scene.
        EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_KITCHEN);
    }
    EXPECT_EQ(asked.size(), 8u);
    EXPECT_FALSE(scene->foodPopUp->isVisible());
    EXPECT_TRUE(tissue->enabled);

    // The ninth event stands for the tissue being used, and this one moves the game on to the
    // playground.
    sendEvent(TOOL_DONE);
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_PLAYGROUND);
}

TEST_F(SceneToolsTest, HospitalWithoutAKnownComplaintEndsAtOnceInsteadOfWaitingForever) {
    stage::ValueMap& catalogue = GameData::getInstance()->catalogue;
    // A reference into the live catalogue that other tests read as well, so the old value is saved
    // first. It is put back right after the start and before the first assertion, so that a
    // failing test cannot leave the changed level behind.
    stage::ValueMap& level = catalogue["Building1"].asValueMap()["Level2"].asValueMap();
    const stage::Value saved = level["Tools"];
    level["Tools"] = "zYw";
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 2);
    level["Tools"] = saved;
    ASSERT_NE(scene, nullptr);
    // With no tools there is nothing that could ever report completion, so the scene type must
    // already have moved on by the time the start returns.
    EXPECT_TRUE(scene->panel->items.empty());
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_KITCHEN);
    stepSeconds(4.7);
    GameScene* next = runningGameScene();
    ASSERT_NE(next, nullptr);
    // The old scene is compared by address only and not used again, as another scene has taken its
    // place.
    EXPECT_NE(next, scene);
    EXPECT_EQ(next->panel->items.size(), 9u);
}

TEST_F(SceneToolsTest, ThornsPulledOntoThePlateFinishTheHospitalAndOpenTheKitchen) {
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 1); // "E": three thorns
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->panel->items.size(), 1u);
    ActionProp* tool = scene->panel->items[0];
    stepSeconds(1);
    // Each pass is one uninterrupted drag: pick up the tool, bring its tip to the thorn, carry it
    // to the plate at (130, 400) and let go there.
    for (const char* thorn : {"Thorn1", "Thorn2", "Thorn3"}) {
        SCOPED_TRACE(thorn);
        stage::Vec2 finger = grab(tool);
        ASSERT_TRUE(tool->dragging);
        // Wrapping one side in a string compares the text; two plain char pointers would be
        // compared by address. The pointers are checked in the first pass, while all three thorns
        // are still in place.
        if (thorn == std::string("Thorn1")) {
            // The scene's help pointers lead to the three thorns.
            auto& pointers = GameSharedData::getInstance()->helpPointers;
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(pointers[i]->getParent(), scene->pet) << i;
                EXPECT_TRUE(pointers[i]->running) << i;
            }
        }
        finger = glideTipTo(tool, finger, petBone(scene->pet, thorn));
        // The slot is already empty with the finger still down, so the thorn leaves the pet on
        // contact and not on release.
        EXPECT_EQ(shownIn(scene->pet, thorn), "");
        finger = glideTipTo(tool, finger, {130, 400});
        touch_.up(finger);
        stepSeconds(1);
    }
    // The old scene is still the running one here; it has only hidden its panel and set the type
    // of the scene to come.
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_KITCHEN);
    EXPECT_FALSE(scene->panel->isVisible());

    stepSeconds(3.5 + 1.1);
    GameScene* kitchen = runningGameScene();
    ASSERT_NE(kitchen, nullptr);
    EXPECT_NE(kitchen, scene);
    EXPECT_EQ(kitchen->panel->items.size(), 9u);
}

TEST_F(SceneToolsTest, PlaygroundEndsWithTheStarMeterAtTheSixthToyPlayed) {
    GameScene* scene = start(GameScene::SCENE_PLAYGROUND, 1);
    ASSERT_NE(scene, nullptr);
    stepSeconds(1);
    ActionProp* toy = scene->panel->items[0];
    // The same toy is played six times, so completedProps counts plays and not different toys.
    for (int play = 1; play <= 6; ++play) {
        SCOPED_TRACE(play);
        // Checked at the start of each pass, so it also proves that five finished plays are not
        // enough to end the scene.
        EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_PLAYGROUND);
        const stage::Vec2 at = mainBoneOf(toy);
        touch_.tap(at);
        step();
        ASSERT_TRUE(toy->busy);
        // The limit turns a toy that never comes to rest into a failed assertion instead of an
        // endless loop.
        ASSERT_TRUE(stage_->stepUntil([toy] { return !toy->busy; }, 600));
        EXPECT_EQ(scene->completedProps, play);
        stepSeconds(0.5);
    }
    stepSeconds(1.5); // the last star's bar fill
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_TOILET);
    stepSeconds(3.5 + 1.1);
    GameScene* toilet = runningGameScene();
    ASSERT_NE(toilet, nullptr);
    EXPECT_NE(toilet, scene);
    EXPECT_EQ(toilet->panel->items.size(), 6u);
}

TEST_F(SceneToolsTest, PlastersAndStitchesTogetherLeaveNoCutUntreatedAndTheHospitalEnds) {
    stage::ValueMap& level = GameData::getInstance()->catalogue["Building1"].asValueMap()["Level2"].asValueMap();
    const stage::Value saved = level["Tools"];
    // Two complaint letters, but a single tool in the panel: the same plaster has to treat all
    // three cuts before the scene can end.
    level["Tools"] = "CS";
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 2);
    level["Tools"] = saved;
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->panel->items.size(), 1u);
    ActionProp* plaster = scene->panel->items[0];
    EXPECT_EQ(plaster->fileName, "res/Props/sunny plast");
    stepSeconds(1);
    for (const char* cut : {"cut1", "cut2", "cut3"}) {
        SCOPED_TRACE(cut);
        stage::Vec2 finger = grab(plaster);
        finger = glideTipTo(plaster, finger, petBone(scene->pet, cut));
        // A treated cut keeps its slot and shows a picture named "sunny plast" instead, already
        // before the finger is lifted.
        EXPECT_EQ(shownIn(scene->pet, cut), "sunny plast");
        touch_.up(finger);
        stepSeconds(1);
    }
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_KITCHEN);
}

// The toilet sets no pictures itself: its opening pose must leave every spot its tools clean up.
TEST_F(SceneToolsTest, EveryToiletPoseLeavesTheLeavesHairAndMudItsToolsRemove) {
    std::set<std::string> poses;
    for (long seed = 1; seed <= 12; ++seed) {
        // Seeding fixes the random choice of pose, so each run goes through the same twelve draws.
        // The seeds have to reach all three poses, which the last check confirms.
        srand48(seed);
        GameScene* scene = start(GameScene::SCENE_TOILET, 1);
        ASSERT_NE(scene, nullptr);
        // Read straight after the start, because the track is empty half a second later.
        spine::TrackEntry* pose = scene->pet->getCurrent(1);
        ASSERT_NE(pose, nullptr);
        poses.insert(pose->animation().name());
        stepSeconds(0.5); // track 1 is cleared; its pictures stay
        EXPECT_EQ(scene->pet->getCurrent(1), nullptr);
        for (int i = 1; i <= 4; ++i) {
            const std::string leaf = "leaf" + std::to_string(i);
            // Leaves need a picture whose name contains "leaf", while any picture will do for mud
            // and hair.
            EXPECT_NE(shownIn(scene->pet, leaf.c_str()).find("leaf"), std::string::npos) << leaf;
            const std::string mud = "mud" + std::to_string(i);
            EXPECT_NE(shownIn(scene->pet, mud.c_str()), "") << mud;
        }
        for (int i = 1; i <= 5; ++i) {
            const std::string hair = "hair" + std::to_string(i);
            EXPECT_NE(shownIn(scene->pet, hair.c_str()), "") << hair;
        }
    }
    // Comparing whole sets fails both on an unexpected pose and on one the seeds never drew.
    EXPECT_EQ(poses, (std::set<std::string>{"setuppose05", "setuppose06", "setuppose07"}));
}

TEST_F(SceneToolsTest, OnlyTheFoodThePetAsksForIsEatenAndTheNextWishFollows) {
    GameScene* scene = start(GameScene::SCENE_KITCHEN, 1);
    ASSERT_NE(scene, nullptr);
    Panel* panel = scene->panel;
    stepSeconds(1);
    const std::string first = GameSharedData::getInstance()->requestedFood;
    ActionProp* wanted = toolOfFile(panel, first);
    ASSERT_NE(wanted, nullptr);
    // Page to the wanted food (three tools a page).
    for (int turn = 0; turn < 3 && !wanted->isVisible(); ++turn) {
        // Nine tools fill three pages, so two turns reach the last one; the turn limit ends the
        // loop if the food never shows.
        touch_.tap(support::TouchDriver::at(panel->nextButton, {panel->nextButton->getContentSize().width / 2,
                                                                panel->nextButton->getContentSize().height / 2}));
        stepSeconds(1);
    }
    ASSERT_TRUE(wanted->isVisible());
    ActionProp* other = nullptr;
    // Looks for a food on the same page that was not asked for. The tissue is left out because it
    // has a name, and the last match wins.
    for (ActionProp* tool : panel->items)
        if (tool != wanted && tool->isVisible() && tool->getName().empty()) other = tool;
    ASSERT_NE(other, nullptr);

    const stage::Vec2 mouth = petBone(scene->pet, "mouth1");
    touch_.up(glideTipTo(other, grab(other), mouth));
    // Leaves time for a wrongly accepted food to show up as eaten before the checks.
    stepSeconds(1.5);
    EXPECT_FALSE(other->eaten);
    EXPECT_EQ(scene->completedProps, 0);

    touch_.up(glideTipTo(wanted, grab(wanted), mouth));
    ASSERT_TRUE(stage_->stepUntil([scene] { return scene->completedProps == 1; }, 300));
    EXPECT_TRUE(wanted->eaten);
    const std::string second = GameSharedData::getInstance()->requestedFood;
    EXPECT_NE(second, first);
    EXPECT_NE(toolOfFile(panel, second), nullptr);
    // Eight foods less the two wishes made so far; the count drops when a food is asked for, not
    // when it is eaten.
    EXPECT_EQ(panel->foodLeft, 6);
}

TEST_F(SceneToolsTest, WhileThePausePopupIsOpenNoToolCanBePickedUp) {
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 1);
    ASSERT_NE(scene, nullptr);
    stepSeconds(1);
    ActionProp* tool = scene->panel->items[0];
    touch_.tap(support::TouchDriver::at(scene->pauseButton, {0, 0}));
    step();
    ASSERT_TRUE(scene->pauseButton->popupOpen);
    const stage::Vec2 finger = grab(tool);
    EXPECT_FALSE(tool->dragging);
    touch_.up(finger);
    step(30);
    EXPECT_FALSE(scene->pauseButton->popupOpen); // that touch fell beside the popup's panel and closed it
    // The same grab now succeeds, which shows that the open popup was what held the tool back.
    grab(tool);
    EXPECT_TRUE(tool->dragging);
}

TEST_F(SceneToolsTest, ToiletPlayedToolByToolEndsTheLevelAtLevelSelect) {
    GameScene* scene = start(GameScene::SCENE_TOILET, 3, 2);
    ASSERT_NE(scene, nullptr);
    stepSeconds(1);
    stage::SkeletonAnimation* pet = scene->pet;
    // Paired by index with the panel's tools, so the order matters. Entries 3 and 4 name the same
    // slots because two tools in a row work on them.
    const char* const targets[] = {"leaf", "hair", "mud", "bubbles on body", "bubbles on body", "drops"};
    ASSERT_EQ(scene->panel->items.size(), 6u);

    // A spot of `base` that the current step can still work on, or "".
    auto openSpot = [pet](const ActionProp* tool, const std::string& base) {
        // Reads the current operation, so it may be called only while the tool still has a step.
        // For "leaf" it tries leaf1 to leaf8 and skips spots already done: a swapped picture no
        // longer has the base in its name, a rubbed-off slot has alpha 0 and a rubbed-on one alpha
        // 1.
        const int type = tool->operations[tool->currentStep].type;
        for (int i = 1; i <= 8; ++i) {
            const std::string name = base + std::to_string(i);
            spine::Slot* slot = pet->findSlot(name);
            if (!pet->findBone(name) || !slot || !slot->attachment()) continue;
            if (type == ActionOperation::SWAP_ATTACHMENT && slot->attachment()->name().find(base) == std::string::npos)
                continue;
            if (type == ActionOperation::RUB_OFF && slot->color.a <= 0) continue;
            if (type == ActionOperation::RUB_ON && slot->color.a >= 1) continue;
            return name;
        }
        return std::string();
    };
    for (std::size_t t = 0; t < 6; ++t) {
        ActionProp* tool = scene->panel->items[t];
        SCOPED_TRACE(tool->fileName);
        // One turn is enough: tools 0 to 2 are on the first page and 3 to 5 on the second, so this
        // happens at tool 3.
        if (!tool->isVisible()) {
            stage::Node* next = scene->panel->nextButton;
            touch_.tap(
                support::TouchDriver::at(next, {next->getContentSize().width / 2, next->getContentSize().height / 2}));
        }
        // The tool must be both switched on, which follows the previous tool's completion, and on
        // the page now showing.
        ASSERT_TRUE(stage_->stepUntil([tool] { return tool->enabled && tool->isVisible(); }, 240));
        for (int attempt = 0; attempt < 20 && tool->hasCurrentStep(); ++attempt) {
            // Copied so that the wait below can notice the change. The name hides the fixture's
            // step() inside this loop.
            const uint32_t step = tool->currentStep;
            const std::string spot = openSpot(tool, targets[t]);
            ASSERT_NE(spot, "") << "no spot left for step " << step;
            stage::Vec2 finger = glideTipTo(tool, grab(tool), petBone(pet, spot));
            // The result is ignored on purpose: one spot may not complete the step, and the next
            // attempt then looks for another open spot, up to 20 times.
            stage_->stepUntil([tool, step] { return tool->currentStep != step; }, 200);
            touch_.up(finger);
            stepSeconds(0.7);
        }
        ASSERT_FALSE(tool->hasCurrentStep());
    }
    // After the toilet the type wraps round to the hospital, but the layer that opens is level
    // select and not another play scene.
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_HOSPITAL);
    stepSeconds(3.5 + 1.1);
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 3);
    EXPECT_NE(runningLayer<SelectLevelScene>(), nullptr);
}
