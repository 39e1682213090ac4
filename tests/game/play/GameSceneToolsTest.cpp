// Scenes with their tools: built only when the tool panel and the tools are part of the game.
#if __has_include("game/scene/Panel.h") && __has_include("game/props/ActionProp.h")

#include "PlayFixture.h"

#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/props/ActionProp.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "game/scene/SetupSceneData.h"
#include "game/scene/StarMeter.h"
#include "spine/Attachment.h"
#include "spine/Slot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
// Tells the scene that the current tool has finished. Sending it by hand moves a scene on without
// playing the tool.
constexpr const char* TOOL_DONE = "__cc_Action_Event_Finished";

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

// A missing slot and a slot with nothing in it both give an empty string, so a misspelt slot name
// looks like an empty slot.
std::string shownIn(stage::SkeletonAnimation* pet, const char* slotName) {
    spine::Slot* slot = pet->findSlot(slotName);
    return slot && slot->attachment() ? slot->attachment()->name() : std::string();
}

// Gives the first tool with that file, or null. The kitchen test uses it to find the tool for a
// wish, since requestedFood holds a tool's file name.
ActionProp* toolOfFile(const Panel* panel, const std::string& file) {
    for (ActionProp* tool : panel->items)
        if (tool->fileName == file) return tool;
    return nullptr;
}
} // namespace

using SceneToolsTest = PlayFixture;

TEST_F(SceneToolsTest, EachKindFillsThePanelInTableOrderAndSwitchesOnWhatItShould) {
    struct Case {
        int kind, lvl;
        std::vector<SetupSceneData::Tool> tools;
        bool sequential;
    };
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
        std::vector<std::string> expected;
        for (const auto& t : c.tools) expected.push_back(t.file);
        EXPECT_EQ(filesOf(scene->panel), expected);
        // Builds the expected switches: in a sequential scene the first tool alone is on, so three
        // tools give on, off, off. In the playground all start on.
        std::vector<bool> on(expected.size(), !c.sequential);
        if (c.sequential && !on.empty()) on[0] = true;
        EXPECT_EQ(enabledOf(scene->panel), on);
        // Bounded by both lists, because the comparison of file names above does not stop the test
        // when the panel came out shorter.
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
    // All three slots must show a thorn from the start, as the tool for this complaint has nothing
    // to pick from an empty slot.
    for (const char* slot : {"Thorn1", "Thorn2", "Thorn3"}) EXPECT_EQ(shownIn(scene->pet, slot), "Thorn") << slot;
}

TEST_F(SceneToolsTest, PlaygroundHasItsStarMeter) {
    GameScene* scene = start(GameScene::SCENE_PLAYGROUND, 1);
    ASSERT_NE(scene, nullptr);
    int meters = 0;
    for (stage::Node* child : scene->getChildren())
        if (dynamic_cast<StarMeter*>(child)) ++meters;
    // Exactly one, so a meter added twice fails as well as a missing one.
    EXPECT_EQ(meters, 1);
}

TEST_F(SceneToolsTest, KitchenAsksForEachFoodOnceThenSwitchesOnTheTissueWhichEndsTheMeal) {
    GameScene* scene = start(GameScene::SCENE_KITCHEN, 2);
    ASSERT_NE(scene, nullptr);
    Panel* panel = scene->panel;
    ASSERT_EQ(panel->items.size(), 9u);
    // The tissue comes last in the panel, after the eight foods, and stays off until they have
    // been eaten.
    ActionProp* tissue = panel->items.back();
    EXPECT_EQ(tissue->getName(), "tissue");
    EXPECT_FALSE(tissue->enabled);
    EXPECT_EQ(panel->foodLeft, 7); // eight foods, the first already asked for
    ASSERT_NE(scene->foodPopUp, nullptr);

    std::set<std::string> asked;
    for (int food = 0; food < 8; ++food) {
        // Read before the event is sent, because the event makes the scene choose the next wish
        // and overwrite this one.
        const std::string wish = GameSharedData::getInstance()->requestedFood;
        SCOPED_TRACE(wish);
        // insert reports false for a wish seen before, so eight passes without a repeat mean that
        // each of the eight foods was asked for once.
        EXPECT_TRUE(asked.insert(wish).second) << "asked twice";
        ActionProp* tool = toolOfFile(panel, wish);
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(scene->foodPopUp->isVisible());
        // A single child means that the picture of the last wish was replaced and not covered by
        // the new one.
        EXPECT_EQ(scene->foodPopUp->getChildrenCount(), 1u);
        tool->eaten = true; // what the food step does when the pet eats it
        sendEvent(TOOL_DONE);
        // Holds after the eighth food too: eating does not end the meal, the tissue does.
        EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_KITCHEN);
    }
    EXPECT_EQ(asked.size(), 8u);
    EXPECT_FALSE(scene->foodPopUp->isVisible());
    EXPECT_TRUE(tissue->enabled);

    // The same event as for a food, but with the tissue as the tool in turn it moves the game on
    // to the playground.
    sendEvent(TOOL_DONE);
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_PLAYGROUND);
}

TEST_F(SceneToolsTest, HospitalWithoutAKnownComplaintEndsAtOnceInsteadOfWaitingForever) {
    stage::ValueMap& catalogue = GameData::getInstance()->catalogue;
    stage::ValueMap& level = catalogue["Building1"].asValueMap()["Level2"].asValueMap();
    const stage::Value saved = level["Tools"];
    // None of these letters stands for a known complaint, so the level yields no tools and there
    // is nothing to finish.
    level["Tools"] = "zYw";
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 2);
    // Put back before the first ASSERT, which could leave the test early and pass the changed
    // catalogue on to later tests, since GameData is shared.
    level["Tools"] = saved;
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->panel->items.empty());
    // The scene type has already moved on when start returns, while the scene on screen is
    // replaced later, within the 4.7 seconds stepped below.
    EXPECT_EQ(GameSharedData::getInstance()->sceneType, GameScene::SCENE_KITCHEN);
    stepSeconds(4.7);
    GameScene* next = runningGameScene();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    // Nine tools, eight foods and the tissue, show that the new scene is a complete kitchen.
    EXPECT_EQ(next->panel->items.size(), 9u);
}

#endif
