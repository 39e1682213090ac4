/*
 * Tests the pause popup over a running play scene: opening it by touch or key, resuming, and
 * leaving for the level map with the progress stored. start() builds a real GameScene for a kind,
 * a level and, where given, a count of completed levels; input then goes through the touch driver
 * or the view, and frames must be stepped before the result is read. The popup is a child of the
 * running scene next to the play layer, so the scene keeps its clock while the popup takes the
 * touches.
 */
#include "PlayFixture.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "game/app/GameApplication.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayOptions.h"
#include "game/data/PlayerPrefs.h"
#include "game/menus/InGameUI.h"
#include "game/menus/SelectLevelScene.h"
#include "game/props/ActionProp.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "game/ui/PopupDelegates.h"
#include "spine/Bone.h"
#include "spine/TrackEntry.h"

#include <gtest/gtest.h>

namespace {
// Goes by type alone among the scene's direct children, so a popup counts for as long as it
// remains a child. Tests that expect null therefore let half a second pass after closing it.
UICustom::PopupDelegates* openPopup() {
    stage::Scene* running = stage::Director::getInstance()->getRunningScene();
    for (stage::Node* child : running->getChildren())
        if (auto* popup = dynamic_cast<UICustom::PopupDelegates*>(child)) return popup;
    return nullptr;
}

// Seconds played on track 0, or -1 when nothing plays there, which lies below any real time.
float trackTime(stage::SkeletonAnimation* pet) {
    spine::TrackEntry* entry = pet->getCurrent(0);
    return entry ? entry->trackTime() : -1;
}
} // namespace

using InGameUITest = PlayFixture;

TEST_F(InGameUITest, ThePlaySceneGoesOnUnderThePopupAndResumeOnlyCloses) {
    GameScene* scene = start(GameScene::SCENE_KITCHEN, 2);
    ASSERT_NE(scene, nullptr);
    stage::Scene* root = stage::Director::getInstance()->getRunningScene();

    touch_.tap(support::TouchDriver::at(scene->pauseButton, {0, 0}));
    step();
    ASSERT_TRUE(scene->pauseButton->popupOpen);
    ASSERT_NE(openPopup(), nullptr);
    const float petTime = trackTime(scene->pet);
    stepSeconds(1);
    // A full second has been stepped; asking for 0.9 leaves room for frame rounding.
    EXPECT_GT(trackTime(scene->pet), petTime + 0.9f) << "the popup takes touches, not the clock";

    touch_.tap({5, 5}); // outside the panel: resume
    stepSeconds(0.5);
    EXPECT_FALSE(scene->pauseButton->popupOpen);
    EXPECT_EQ(openPopup(), nullptr);
    // The same scene object is still running, so resuming did not rebuild or replace it.
    EXPECT_EQ(stage::Director::getInstance()->getRunningScene(), root);
}

TEST_F(InGameUITest, TouchesUnderThePopupDoNotReachThePauseButton) {
    GameScene* scene = start(GameScene::SCENE_TOILET, 2);
    ASSERT_NE(scene, nullptr);
    // The point is computed before the popup opens, and the second tap reuses it, so it falls
    // exactly where the covered button lies.
    const stage::Vec2 button = support::TouchDriver::at(scene->pauseButton, {0, 0});
    touch_.tap(button);
    step();
    ASSERT_NE(openPopup(), nullptr);
    std::size_t children = stage::Director::getInstance()->getRunningScene()->getChildrenCount();
    touch_.tap(button); // lands on the veil, closes this popup, opens no second one
    step();
    // The closing popup may still be a child, which gives an equal count, or be gone, which gives
    // a smaller one. A second popup beside the first would exceed it.
    EXPECT_LE(stage::Director::getInstance()->getRunningScene()->getChildrenCount(), children);
}

TEST_F(InGameUITest, HomeCountsTheLevelAsCompletedWithoutLoweringTheCount) {
    struct Case {
        int lvl, before, after;
    };
    // The stored count becomes the larger of the level left and the count before: level 3 after 2
    // gives 3, while level 1 after 5 stays at 5.
    for (const Case& c : {Case{3, 2, 3}, Case{1, 5, 5}, Case{5, 5, 5}}) {
        ASSERT_NE(start(GameScene::SCENE_HOSPITAL, c.lvl, c.before), nullptr);
        InGameUI::goHome();
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), c.after) << c.lvl << " after " << c.before;
    }
}

TEST_F(InGameUITest, HomeLeavesTheSceneStillSoItsTimersCannotOpenAnotherScene) {
    GameScene* scene = start(GameScene::SCENE_KITCHEN, 3, 2);
    ASSERT_NE(scene, nullptr);
    sendEvent("EVENT_END");
    // Stops shortly before the celebration ends, so that its end falls into the fade started by
    // the home button below.
    stepSeconds(3.3);

    touch_.tap(support::TouchDriver::at(scene->pauseButton, {0, 0}));
    step();
    UICustom::PopupDelegates* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    stage::Node* menu = nullptr;
    // The popup's menu is recognised by having exactly two children, and home is the second of
    // them. Another button in the menu would break this lookup.
    for (stage::Node* child : popup->container->getChildren())
        if (child->getChildrenCount() == 2) menu = child;
    ASSERT_NE(menu, nullptr);
    stage::Node* home = menu->getChildren()[1];
    const stage::Size size = home->getContentSize();
    touch_.tap(support::TouchDriver::at(home, {size.width / 2, size.height / 2}));
    step();
    // The count is stored by the tap itself, one frame later at most, and does not wait for the
    // fade.
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 3);

    stepSeconds(0.45); // past the end of the celebration, still fading out
    EXPECT_EQ(GameSharedData::getInstance()->helpPointers.size(), 11u);
    // By now about 0.75 s have passed since the tap and the fade is over, so the level map must be
    // the scene that runs, not one opened by a leftover timer.
    stepSeconds(0.3);
    EXPECT_NE(runningLayer<SelectLevelScene>(), nullptr);
    EXPECT_EQ(runningGameScene(), nullptr);
}

TEST_F(InGameUITest, BackAndSpacePauseAndBackAgainResumes) {
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 2);
    ASSERT_NE(scene, nullptr);
    stage::View* view = stage::Director::getInstance()->getView();
    // Either key opens the popup, and Back closes it in both rounds, so the second key also starts
    // from an unpaused scene.
    for (stage::KeyCode key : {stage::KeyCode::Back, stage::KeyCode::Space}) {
        EXPECT_TRUE(view->handleKey({key}));
        step();
        ASSERT_TRUE(scene->pauseButton->popupOpen);
        ASSERT_NE(openPopup(), nullptr);
        EXPECT_TRUE(view->handleKey({stage::KeyCode::Back}));
        stepSeconds(0.5);
        EXPECT_FALSE(scene->pauseButton->popupOpen);
        EXPECT_EQ(openPopup(), nullptr);
    }
    EXPECT_FALSE(view->handleKey({stage::KeyCode::Left})) << "keys nothing uses pass on";
}

TEST_F(InGameUITest, ATapHeldToolIsPutBackByThePauseAndPlaysOnAfterResume) {
    // Set before the scene starts, so the level is played with one-tap tools from its first frame.
    PlayOptions::setOneTapPlay(true);
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 1);
    ASSERT_NE(scene, nullptr);
    stepSeconds(1.5);
    ActionProp* thorns = scene->panel->items.at(0);
    ASSERT_EQ(thorns->fileName, "res/Props/EPTool");
    // The bone's world position is in the tool's own space and is only current after
    // updateWorldTransform(); the node then turns it into a window point. It is a lambda because
    // the tool moves, so each tap needs a fresh point.
    auto grab = [thorns] {
        thorns->skeleton->updateWorldTransform();
        return thorns->convertToWorldSpace(stage::Vec2(thorns->mainBone->worldX, thorns->mainBone->worldY));
    };
    touch_.tap(grab());
    step(5);
    ASSERT_TRUE(thorns->isTapHeld());

    touch_.tap(support::TouchDriver::at(scene->pauseButton, {0, 0}));
    step(2);
    ASSERT_NE(openPopup(), nullptr);
    // Pausing drops the held tool, which is why the test has to grab it again after resuming.
    EXPECT_FALSE(thorns->isTapHeld());
    touch_.tap({5, 5}); // resume
    stepSeconds(0.5);
    ASSERT_EQ(openPopup(), nullptr);

    touch_.tap(grab());
    step(5);
    ASSERT_TRUE(thorns->isTapHeld());
    const spine::Bone* thorn = scene->pet->findBone("Thorn1");
    ASSERT_NE(thorn, nullptr);
    // The target is built in the pet's parent space: the pet's position plus the bone's offset
    // times the pet's scale, so a mirrored pet with a negative scale still gives the right side.
    touch_.tap(scene->pet->getParent()->convertToWorldSpace(
        scene->pet->getPosition() +
        stage::Vec2(thorn->worldX * scene->pet->getScaleX(), thorn->worldY * scene->pet->getScaleY())));
    EXPECT_TRUE(stage_->stepUntil([thorns] { return thorns->currentStep == 1; }, 120));
}

TEST_F(InGameUITest, ClosingTheAppMidLevelCountsItAsLeftThroughHome) {
    GameScene* scene = start(GameScene::SCENE_KITCHEN, 3, 2);
    ASSERT_NE(scene, nullptr);
    GameApplication app;
    // No popup and no tap are involved: terminating alone must store level 3 over the earlier 2,
    // as goHome() does.
    app.applicationWillTerminate();
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 3);
}
