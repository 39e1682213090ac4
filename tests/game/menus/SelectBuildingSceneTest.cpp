/*
 * Checks the building select: a completed tap on a building stores its number and opens that
 * building's level map, and home buttons lead back one screen at a time. Buttons are found on the
 * shown layer by type, in child order, so the first is building 1. Results are read from the
 * stored "CurrentBuilding", the shown scene and the number of click sounds.
 */
#include "MenusFixture.h"

#include "game/data/Resources.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/menus/SelectLevelScene.h"

#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"

#include <vector>

using stage::SettingsStore;

class SelectBuildingSceneTest : public MenusFixture {
  protected:
    std::vector<stage::Button*> buildings() {
        std::vector<stage::Button*> found;
        for (stage::Node* child : shownLayer()->getChildren())
            if (auto* button = dynamic_cast<stage::Button*>(child)) found.push_back(button);
        return found;
    }
    // Takes the first item of the first menu on whatever layer is shown, so it serves the level
    // map as well as the building select.
    stage::Node* homeButton() {
        for (stage::Node* child : shownLayer()->getChildren())
            if (auto* menu = dynamic_cast<stage::Menu*>(child)) return menu->getChildren().at(0);
        return nullptr;
    }
    // The level map the level select loaded, by its file.
    std::string levelMapFile() {
        // Gives an empty string when another scene is shown or the map has no skeleton, and the
        // search for the file name then fails with a readable message.
        auto* level = shown<SelectLevelScene>();
        auto* map = level ? dynamic_cast<stage::SkeletonAnimation*>(level->background) : nullptr;
        return map && map->getData() ? map->getData()->jsonPath : "";
    }
};

TEST_F(SelectBuildingSceneTest, ChoosingABuildingStoresItAndOpensItsLevelMap) {
    // Building 2 comes first, so the following round has to overwrite a stored 2 with 1.
    for (int building : {2, 1}) {
        SCOPED_TRACE(building);
        show(SelectBuildingScene::createScene());
        ASSERT_EQ(buildings().size(), 2u);
        touch_.tap(centreOf(buildings()[building - 1]));
        EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("CurrentBuilding"), building);
        step(1);
        EXPECT_NE(levelMapFile().find("LevelSelectBg" + std::to_string(building) + ".json"), std::string::npos)
            << levelMapFile();
        // Sounds add up over the loop: one click after the first round, two after the second.
        EXPECT_EQ(sounds_->timesPlayed(SOUND::BUTTON_CLICK), building == 2 ? 1 : 2);
    }
}

TEST_F(SelectBuildingSceneTest, ATouchThatEndsOutsideChoosesNothing) {
    SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
    show(SelectBuildingScene::createScene());
    stage::Button* second = buildings().at(1);
    const stage::Vec2 inside = centreOf(second);
    touch_.down(inside);
    step(1);
    // The finger goes down on building 2 but lifts 600 points higher, off the button, so the
    // release must not count as a choice.
    touch_.move(inside + stage::Vec2(0, 600));
    touch_.up(inside + stage::Vec2(0, 600));
    step(1);
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("CurrentBuilding"), 1);
    EXPECT_NE(shown<SelectBuildingScene>(), nullptr);
    EXPECT_EQ(sounds_->timesPlayed(SOUND::BUTTON_CLICK), 0);
}

TEST_F(SelectBuildingSceneTest, HomeButtonsLeadBackAndKeepTheChosenBuilding) {
    show(SelectBuildingScene::createScene());
    touch_.tap(centreOf(buildings().at(1)));
    stage_->stepSeconds(0.6);
    ASSERT_NE(shown<SelectLevelScene>(), nullptr);

    touch_.tap(centreOf(homeButton()));
    step(1);
    ASSERT_NE(shown<SelectBuildingScene>(), nullptr);
    stage_->stepSeconds(0.6);
    touch_.tap(centreOf(homeButton()));
    // The second tap comes before a frame has run and must be ignored. Four taps in this test thus
    // make three clicks: building, home from the map, home from the building select.
    touch_.tap(centreOf(homeButton()));
    step(1);
    EXPECT_NE(shown<HomeScene>(), nullptr);
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("CurrentBuilding"), 2);
    EXPECT_EQ(sounds_->timesPlayed(SOUND::BUTTON_CLICK), 3);
}
