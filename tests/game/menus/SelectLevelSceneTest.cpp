/*
 * Exercises the level map: which levels are open for a stored count, where buttons and pets stand,
 * how the view scrolls, and what a chosen level starts. enter() stores the progress, shows the
 * scene and returns it; levels() then sorts the map's children into one entry per level. Starting
 * a level is observed through the shared level number, the host's events and the fixture's count
 * of play scenes made. Because the scene takes its state when it is built, options such as calm
 * mode or the first visit are set before enter().
 */
#include "MenusFixture.h"

#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayOptions.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Resources.h"
#include "game/menus/SelectLevelScene.h"
#include "game/scene/GameScene.h"

#include "engine/scene/Label.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/Skin.h"

#include <algorithm>
#include <vector>

using stage::SettingsStore;

class SelectLevelSceneTest : public MenusFixture {
  protected:
    // The building has to be stored first, because the completed count is written for whichever
    // building is current. Both must be in place before createScene().
    SelectLevelScene* enter(int building, int completed) {
        SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", building);
        PlayerPrefs::setCompletedLevelsOnCurrentBuilding(completed);
        show(SelectLevelScene::createScene());
        return shown<SelectLevelScene>();
    }
    // Plain pointers to nodes the scene owns, valid only while that scene lives. What the map
    // lacks stays null.
    struct Level {
        stage::Button* base = nullptr;
        stage::Button* top = nullptr;
        stage::SkeletonAnimation* pet = nullptr;
    };
    // Buttons by tag and pets in order, from the map's children.
    std::vector<Level> levels(SelectLevelScene* scene) {
        // Sixteen entries let a level's number serve as its index, 1 to 15, with entry 0 left
        // empty. A button tag beyond that range makes at() throw.
        std::vector<Level> found(16);
        int pets = 0;
        for (stage::Node* child : scene->background->getChildren()) {
            if (auto* button = dynamic_cast<stage::Button*>(child)) {
                // Two buttons share each tag. The first one met becomes the base and the next the
                // top, so this depends on the map adding them in that order.
                Level& l = found.at(static_cast<std::size_t>(button->getTag()));
                (l.base ? l.top : l.base) = button;
            } else if (auto* pet = dynamic_cast<stage::SkeletonAnimation*>(child)) {
                // Pets are matched by counting: the n-th skeleton among the children belongs to
                // level n.
                found.at(static_cast<std::size_t>(++pets)).pet = pet;
            }
        }
        return found;
    }
};

TEST_F(SelectLevelSceneTest, CompletedCountOpensExactlyTheNextLevelAndPlacesTheView) {
    struct Case {
        int completed;
        float percent;
    };
    // In the middle the percentage is completed / 15: 7 gives 46.67 and 13 gives 86.67. Near the
    // ends the view goes all the way, so 1 gives 0 instead of 6.67 and 14 gives 100 instead of
    // 93.33.
    const Case cases[] = {
        {0, 0},    {1, 0},    {7, 46.666668f},   {13, 86.666664f}, {14, 100},
        {15, 100}, {20, 100}, {2147483647, 100}, // nothing past the last level, nothing locked by overflow
        {-3, 0}};                                // a damaged count still opens level 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        SelectLevelScene* scene = enter(1, c.completed);
        ASSERT_NE(scene, nullptr);
        EXPECT_NEAR(scene->scrollView->getScrolledPercentHorizontal(), c.percent, 0.01);
        if (c.completed < 0) {
            EXPECT_TRUE(log_->has(stage::LogLevel::Warning, "\"Building1LevelsCompleted\" holds -3"));
        }
        const std::vector<Level> all = levels(scene);
        for (int n = 1; n <= 15; ++n) {
            SCOPED_TRACE(n);
            const Level& l = all.at(static_cast<std::size_t>(n));
            ASSERT_TRUE(l.base && l.top && l.pet);
            // The count is clamped before 1 is added, so the largest int does not overflow. A
            // count of 7 opens levels 1 to 8, -3 opens only level 1, and 15 or more opens all
            // fifteen.
            const bool open = n <= std::clamp(c.completed, 0, 15) + 1;
            EXPECT_EQ(l.base->isEnabled(), open);
            EXPECT_EQ(l.top->isEnabled(), open);
            EXPECT_EQ(l.pet->isGreyscale(), !open);
            // The bobbing is the top button's single running action, so counting actions tells
            // whether it moves.
            EXPECT_EQ(l.top->getNumberOfRunningActions(), open ? 1u : 0u) << "only open levels bob";
            stage::Label* label = nullptr;
            for (stage::Node* child : l.top->getChildren())
                if (auto* found = dynamic_cast<stage::Label*>(child)) label = found;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), std::to_string(n));
            EXPECT_EQ(label->getTextColor(), open ? stage::Color4B(172, 28, 45, 255) : stage::Color4B(50, 50, 50, 255));
        }
    }
}

TEST_F(SelectLevelSceneTest, ButtonsAndPetsStandOnTheMapsBonesWithTheLevelsSkins) {
    SelectLevelScene* scene = enter(2, 3);
    auto* map = dynamic_cast<stage::SkeletonAnimation*>(scene->background);
    ASSERT_NE(map, nullptr);
    // The map fills the window's height.
    EXPECT_NEAR(map->getBoundingBox().size.height, 1080, 0.5);
    const std::vector<Level> all = levels(scene);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const Level& l = all.at(static_cast<std::size_t>(n));
        const spine::Bone* button = map->findBone("button" + std::to_string(n));
        const spine::Bone* pet = map->findBone("Pet" + std::to_string(n));
        ASSERT_TRUE(button && pet);
        // Buttons are children of the map, so the bones' world positions, which are in the map
        // skeleton's space, compare directly with node positions.
        EXPECT_EQ(l.base->getPosition(), stage::Vec2(button->worldX, button->worldY));
        EXPECT_FLOAT_EQ(l.top->getPositionX(), button->worldX);
        // The top starts 135 units above the bone and bobs up by as much as 45, hence the range up
        // to 180. A frame has already run, so its exact height is not fixed.
        EXPECT_GE(l.top->getPositionY(), button->worldY + 135 - 0.01f);
        EXPECT_LE(l.top->getPositionY(), button->worldY + 180 + 0.01f);
        EXPECT_EQ(l.pet->getPosition(), stage::Vec2(pet->worldX, pet->worldY));
        // The expected skin comes from the level data of building 2, the same building enter() was
        // given.
        const std::string skin = GameData::getInstance()->getLevelFromBuilding(2, n).at("Pet").asString();
        ASSERT_NE(l.pet->getSkeleton()->skin(), nullptr);
        EXPECT_EQ(l.pet->getSkeleton()->skin()->name(), skin);
    }
    // All fifteen pets share one read of the pet skeleton.
    EXPECT_EQ(all[1].pet->getData(), all[15].pet->getData());
}

TEST_F(SelectLevelSceneTest, TheHomeButtonLeavesTheFirstLevelsButtonsClearAtEveryAspect) {
    // A node's box in window points.
    auto box = [](const stage::Node* node) {
        // Converting both corners includes the scale of every parent, so boxes from different
        // branches of the scene can be compared.
        const stage::Size size = node->getContentSize();
        const stage::Vec2 low = node->convertToWorldSpace({0, 0});
        const stage::Vec2 high = node->convertToWorldSpace({size.width, size.height});
        return stage::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    for (const stage::Size frame :
         {stage::Size(1920, 1080), stage::Size(2340, 1080), stage::Size(1440, 1080), stage::Size(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        // Wide and narrow windows change the layout, so the map is built anew for each size.
        setFrame(frame);
        SelectLevelScene* scene = enter(1, 0);
        ASSERT_NE(scene, nullptr);
        const stage::Node* home = nullptr;
        for (stage::Node* child : scene->getChildren())
            if (auto* menu = dynamic_cast<stage::Menu*>(child)) home = menu->getChildren().at(0);
        ASSERT_NE(home, nullptr);
        const stage::Rect homeBox = box(home);
        EXPECT_GE(homeBox.getMinX(), 0);
        EXPECT_LE(homeBox.getMaxY(), frame.height);
        const Level first = levels(scene).at(1);
        // The top button bobs up to 45 units above where it starts.
        stage::Rect top = box(first.top);
        // The box is in window points while the bob is in map units, so 45 is multiplied by the
        // scales of scene and map. Growing the height alone extends the box upwards and covers the
        // whole path of the button.
        top.size.height += 45 * scene->getScale() * first.top->getParent()->getScale();
        EXPECT_FALSE(homeBox.intersectsRect(top)) << "top " << top.getMinX() << " home " << homeBox.getMaxX();
        EXPECT_FALSE(homeBox.intersectsRect(box(first.base)));
    }
}

TEST_F(SelectLevelSceneTest, AnOpenLevelStartsAndALockedOneCannotBeChosen) {
    struct Case {
        bool showHosp;
        int level;
        bool top;
        bool starts;
    };
    // With 3 levels completed, 4 is the last open one: levels 4 and 2 start, 5 and 9 do not. Top
    // and base buttons are both tried in each group.
    const Case cases[] = {
        {true, 4, true, true}, {false, 2, false, true}, {true, 5, true, false}, {true, 9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.top ? " top" : " base"));
        showHosp_ = c.showHosp;
        events_.clear();
        playScenesMade_ = 0;
        // A locked level must leave this 1 untouched, so it is put back for each case.
        GameSharedData::getInstance()->lvl = 1;
        SelectLevelScene* scene = enter(2, 3);
        const Level l = levels(scene).at(static_cast<std::size_t>(c.level));
        stage::Button* button = c.top ? l.top : l.base;
        touch_.tap(centreOf(button));
        // The second tap arrives before a frame has run; an open level must still produce one
        // scene and one event.
        touch_.tap(centreOf(button));
        step(1);
        EXPECT_EQ(GameSharedData::getInstance()->sceneType, c.showHosp ? 0 : 1);
        EXPECT_EQ(GameSharedData::getInstance()->lvl, c.starts ? c.level : 1);
        EXPECT_EQ(playScenesMade_, c.starts ? 1 : 0);
        EXPECT_EQ(events_, c.starts ? std::vector<std::string>{"Level_2_" + std::to_string(c.level)}
                                    : std::vector<std::string>{});
    }
}

TEST_F(SelectLevelSceneTest, APlaySceneThatCannotBeBuiltLeavesTheMapUsable) {
    // A factory that returns null stands for a play scene that fails to build.
    SelectLevelScene::setPlaySceneFactory([] { return nullptr; });
    SelectLevelScene* scene = enter(1, 5);
    touch_.tap(centreOf(levels(scene).at(2).top));
    step(2);
    // Choosing another level must work after the failure, so whatever stops a double tap may not
    // stay set when no scene came of it.
    touch_.tap(centreOf(levels(scene).at(3).top));
    step(1);
    EXPECT_EQ(shown<SelectLevelScene>(), scene);
    EXPECT_EQ(GameSharedData::getInstance()->lvl, 3);
    // The event is sent for each choice, even though neither led to a play scene.
    EXPECT_EQ(events_, (std::vector<std::string>{"Level_1_2", "Level_1_3"}));
}

TEST_F(SelectLevelSceneTest, FirstVisitToursTheMapAndADragEndsTheTour) {
    GameData::getInstance()->levelSelectFirstVisit = true;
    SelectLevelScene* scene = enter(1, 7);
    // Building the scene uses the flag up, so the next visit has no tour.
    EXPECT_FALSE(GameData::getInstance()->levelSelectFirstVisit);
    EXPECT_FLOAT_EQ(scene->scrollView->getScrolledPercentHorizontal(), 0);
    // The tour waits 1.5 s, takes 5 s to reach the far end, and gets 0.1 s of margin: 6.6 s in
    // all.
    stage_->stepSeconds(1.5 + 5.0 + 0.1);
    EXPECT_NEAR(scene->scrollView->getScrolledPercentHorizontal(), 100, 0.01);

    // A touch that does not move the view leaves the tour running; the way back starts 5.5 s after the
    // way out did.
    const stage::Vec2 empty(960, 1060); // above every button
    touch_.tap(empty);
    // The way back begins at 1.5 + 5.5 = 7.0 s. From 6.6 s, 0.4 s reaches that point and 2.5 s
    // more lands in the middle of the movement, hence the wide bounds.
    stage_->stepSeconds(0.4 + 2.5);
    const float halfWay = scene->scrollView->getScrolledPercentHorizontal();
    EXPECT_GT(halfWay, 20);
    EXPECT_LT(halfWay, 80);
    EXPECT_EQ(playScenesMade_, 0);

    // Dragging takes over: the rest of the tour is gone.
    touch_.drag(empty, empty + stage::Vec2(-200, 0), 5, [this] { step(1); });
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    const float dropped = scene->scrollView->getScrolledPercentHorizontal();
    // Long enough for the rest of the tour to have shown itself if any of it were still running.
    stage_->stepSeconds(5);
    EXPECT_FLOAT_EQ(scene->scrollView->getScrolledPercentHorizontal(), dropped);

    // A later visit opens at the progress at once.
    SelectLevelScene* again = enter(1, 7);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(again->scrollView->getScrolledPercentHorizontal(), 46.67, 0.01);
}

TEST_F(SelectLevelSceneTest, MissingContentLeavesAPlainMapWhoseOpenLevelsStillStart) {
    // Done after SetUp, so the missing pack does not skip the test.
    stage::FileUtils::getInstance()->setResourceRoot(contentDir_); // empty
    SelectLevelScene* scene = enter(1, 0);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log_->has(stage::LogLevel::Error, "LevelSelectBg1.json"));
    EXPECT_TRUE(log_->has(stage::LogLevel::Error, "Pets.atlas"));
    const std::vector<Level> all = levels(scene);
    for (int n = 1; n <= 15; ++n) {
        const Level& l = all.at(static_cast<std::size_t>(n));
        ASSERT_TRUE(l.base && l.top) << n;
        // Without the map's skeleton there are no bones to stand on, so the buttons stay at the
        // origin.
        EXPECT_EQ(l.base->getPosition(), stage::Vec2::ZERO) << n;
        EXPECT_EQ(l.pet, nullptr) << n;
    }
    // With all buttons on one point a tap could not single out level 1, so the callback is called
    // directly.
    SelectLevelScene::buttonCallback(1);
    EXPECT_EQ(GameSharedData::getInstance()->lvl, 1);
    EXPECT_EQ(playScenesMade_, 1);
    EXPECT_EQ(events_, std::vector<std::string>{"Level_1_1"});
}

TEST_F(SelectLevelSceneTest, AChosenLevelOpensThePlaySceneOfTheKindTheHostAsksFor) {
    // Clearing the fixture's factory brings back the scene's own, which builds a real GameScene.
    SelectLevelScene::setPlaySceneFactory({});
    for (bool hospital : {true, false}) {
        SCOPED_TRACE(hospital);
        // The host's answer is set before the map is entered; true leads to the hospital and false
        // to the kitchen.
        showHosp_ = hospital;
        SelectLevelScene* scene = enter(1, 1);
        touch_.tap(centreOf(levels(scene).at(2).top));
        step(1);
        auto* play = shown<GameScene>();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(GameSharedData::getInstance()->lvl, 2);
        EXPECT_EQ(GameSharedData::getInstance()->sceneType,
                  hospital ? GameScene::SCENE_HOSPITAL : GameScene::SCENE_KITCHEN);
        // Lets the fade finish before the next round replaces the scene.
        stage_->stepSeconds(0.6);
    }
}

TEST_F(SelectLevelSceneTest, CalmModeKeepsTheMapStillButThePetsAlive) {
    PlayOptions::setCalmMode(true);
    // Both are set on purpose: calm mode has to win over the first visit's tour.
    GameData::getInstance()->levelSelectFirstVisit = true;
    SelectLevelScene* scene = enter(1, 7);
    stage_->stepSeconds(2);
    // No tour on the first visit: the map opens at the progress and stays there.
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(scene->scrollView->getScrolledPercentHorizontal(), 46.67, 0.01);
    auto* map = dynamic_cast<stage::SkeletonAnimation*>(scene->background);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrent(5), nullptr); // no drifting clouds
    const std::vector<Level> all = levels(scene);
    for (int n = 1; n <= 15; ++n) {
        ASSERT_NE(all[n].top, nullptr);
        // Level 7 completed leaves levels 1 to 8 open, and in calm mode even these do not bob.
        EXPECT_EQ(all[n].top->getNumberOfRunningActions(), 0u) << "level " << n;
        ASSERT_NE(all[n].pet, nullptr);
        // The pets' own animation on track 0 goes on, for locked levels too.
        EXPECT_NE(all[n].pet->getCurrent(0), nullptr) << "pet " << n;
    }
}
