/*
 * Plays whole scenes from start to finish by sending the events that end them instead of touching
 * tools. A test starts a scene of some kind, level and saved progress, sends an event, then lets
 * time pass and reads the shared data, the saved count and the running scene. The next kind is
 * stored as soon as a scene ends, while the save and the change of scene follow seconds later, so
 * what a check sees depends on how much time has been stepped. The tests also cover the layout at
 * several window sizes, the celebration, and content that does not load.
 */
#include "PlayFixture.h"

#include "engine/director/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayOptions.h"
#include "game/data/PlayerPrefs.h"
#include "game/menus/InGameUI.h"
#include "game/menus/SelectLevelScene.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "game/scene/PointerTutorial.h"
#include "spine/Skeleton.h"
#include "spine/Skin.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Two ways to end a scene: TOOL_DONE counts one tool towards completedProps and ends the scene
// with the last one, METER_FULL ends it at once.
constexpr const char* TOOL_DONE = "__cc_Action_Event_Finished";
constexpr const char* METER_FULL = "EVENT_END";

int sceneType() { return GameSharedData::getInstance()->sceneType; }
} // namespace

using GameSceneTest = PlayFixture;

TEST_F(GameSceneTest, BuildsThePetWithItsSkinShadowPauseButtonAndElevenFreshHelpPointers) {
    GameScene* first = start(GameScene::SCENE_TOILET, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->pet, nullptr);
    ASSERT_TRUE(first->pet->isLoaded());
    ASSERT_NE(first->pet->getSkeleton()->skin(), nullptr);
    EXPECT_EQ(first->pet->getSkeleton()->skin()->name(), "Bunny"); // Building1 Level3
    EXPECT_FLOAT_EQ(first->pet->getScale(), 1.425f);
    EXPECT_FLOAT_EQ(first->pet->getPositionY(), 180);

    // The shadow has no name to look up, so it is recognised by lying behind the pet (order -1)
    // with opacity 100.
    int shadows = 0;
    for (stage::Node* child : first->pet->getChildren())
        if (child->getLocalZOrder() == -1 && child->getOpacity() == 100) ++shadows;
    EXPECT_EQ(shadows, 1);

    ASSERT_NE(first->pauseButton, nullptr);
    EXPECT_EQ(first->pauseButton->getParent(), first);
    EXPECT_EQ(first->pauseButton->getLocalZOrder(), 1000);

    // A reference to the live list, so after the second start it shows the new scene's pointers.
    auto& pointers = GameSharedData::getInstance()->helpPointers;
    ASSERT_EQ(pointers.size(), 11u);
    for (PointerTutorial* p : pointers) {
        EXPECT_EQ(p->getParent(), first);
        EXPECT_EQ(p->mode, 2);
        EXPECT_EQ(p->startDelay, 0);
        EXPECT_FALSE(p->isVisible()) << "shown before any tool asked for help";
    }

    // A second scene replaces the pointers instead of adding to them.
    PointerTutorial* old = pointers[0];
    // Keeps the old pointer alive once its scene lets go of it, so that its parent can still be
    // read. The release at the end balances this.
    old->retain();
    ASSERT_NE(start(GameScene::SCENE_TOILET, 3), nullptr);
    EXPECT_EQ(pointers.size(), 11u);
    EXPECT_FALSE(pointers.contains(old));
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
}

TEST_F(GameSceneTest, EachKindChainsToTheNextExactlyOnceAndOnlyTheToiletSavesProgress) {
    struct Case {
        int kind;
        int next;
        int savedAfter; // level 3, 2 levels completed before
    };
    // Only the toilet row raises the count, from 2 to 3, because level 3 is the one being played.
    const Case cases[] = {
        {GameScene::SCENE_HOSPITAL, GameScene::SCENE_KITCHEN, 2},
        {GameScene::SCENE_KITCHEN, GameScene::SCENE_PLAYGROUND, 2},
        {GameScene::SCENE_PLAYGROUND, GameScene::SCENE_TOILET, 2},
        {GameScene::SCENE_TOILET, GameScene::SCENE_HOSPITAL, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameScene* scene = start(c.kind, 3, 2);
        ASSERT_NE(scene, nullptr);
        stage::Scene* root = stage::Director::getInstance()->getRunningScene();

        sendEvent(METER_FULL);
        sendEvent(METER_FULL); // a late second end must not skip a kind
        EXPECT_EQ(sceneType(), c.next);
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 2);

        // The two waits close in on the save: nothing has been stored after 3.4 seconds, and the
        // toilet's count is there after 3.6.
        stepSeconds(3.4);
        EXPECT_EQ(stage::Director::getInstance()->getRunningScene(), root);
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 2);
        stepSeconds(0.2);
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), c.savedAfter);
        // For the toilet this holds whatever the size; the other kinds must still have exactly
        // eleven pointers.
        EXPECT_TRUE(GameSharedData::getInstance()->helpPointers.size() == 11u || c.kind == GameScene::SCENE_TOILET);
        EXPECT_EQ(sceneType(), c.next);

        // At 4.8 seconds in all the change of scene is over: the toilet leads to the level map,
        // the other kinds to a new scene with no tool counted yet.
        stepSeconds(1.2);
        if (c.kind == GameScene::SCENE_TOILET) {
            EXPECT_NE(runningLayer<SelectLevelScene>(), nullptr);
        } else {
            GameScene* next = runningGameScene();
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, scene);
            EXPECT_EQ(next->completedProps, 0);
        }
    }
}

TEST_F(GameSceneTest, EveryKindCoversTheWindowAtEveryAspectAndKeepsItsControlsOnScreen) {
    // Two wide shapes and two of 4:3, the latter in different sizes so that scaling is tested
    // apart from shape.
    const stage::Size frames[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}, {1024, 768}};
    for (const stage::Size& frame : frames) {
        // The cache has to drop the old renderer and the textures made with it before the stage
        // goes; the new stage then supplies its own.
        stage::TextureCache::getInstance()->setRenderer(nullptr);
        stage::TextureCache::getInstance()->removeAllTextures();
        stage_.reset();
        stage_ = std::make_unique<support::HeadlessStage>(frame);
        stage::TextureCache::getInstance()->setRenderer(&stage_->renderer());
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height << " kind " << kind);
            GameScene* scene = start(kind, 1);
            ASSERT_NE(scene, nullptr);
            stage::Node* background = nullptr;
            // The room picture, not a plate waiting beside it.
            for (stage::Node* child : scene->getChildren())
                if (child->getLocalZOrder() == -1 && dynamic_cast<stage::Sprite*>(child) &&
                    (!background || child->getContentSize().width > background->getContentSize().width))
                    background = child;
            ASSERT_NE(background, nullptr);
            // Equal scales mean the picture is enlarged to cover the window, not stretched.
            EXPECT_EQ(background->getScaleX(), background->getScaleY());
            const stage::Size size = background->getContentSize();
            const stage::Vec2 low = background->convertToWorldSpace({0, 0});
            const stage::Vec2 high = background->convertToWorldSpace({size.width, size.height});
            // The lower left corner has to lie at or beyond the window's origin and the upper
            // right at or beyond its far corner; 0.01 allows for float rounding.
            EXPECT_LE(low.x, 0.01f);
            EXPECT_LE(low.y, 0.01f);
            EXPECT_GE(high.x, frame.width - 0.01f);
            EXPECT_GE(high.y, frame.height - 0.01f);
            // The pause button keeps to the top left corner, the panel to the right edge.
            const stage::Vec2 pause = scene->pauseButton->convertToWorldSpace({0, 0});
            // Offsets shrink and grow with the scene: at a scale of 0.5 the button would sit 62.5
            // from the left. World y points up, so the distance from the top is the frame height
            // minus y.
            EXPECT_NEAR(pause.x, 125 * scene->getScale(), 0.5);
            EXPECT_NEAR(frame.height - pause.y, 125 * scene->getScale(), 0.5);
            const stage::Vec2 panel = scene->panel->convertToWorldSpace({0, 0});
            EXPECT_NEAR(frame.width - panel.x, 220 * scene->getScale(), 0.5);
        }
    }
}

// Level 3 is replayed with 5 levels already saved, so storing the level just played would lose
// two. Four seconds is past the moment of the save.
TEST_F(GameSceneTest, FinishingTheToiletNeverLowersTheSavedCount) {
    ASSERT_NE(start(GameScene::SCENE_TOILET, 3, 5), nullptr);
    sendEvent(METER_FULL);
    stepSeconds(4);
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 5);
}

TEST_F(GameSceneTest, CelebrationHidesThePanelAndSparklesUnlessCalm) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "as designed");
        PlayOptions::setCalmMode(calm);
        GameScene* scene = start(GameScene::SCENE_HOSPITAL, 1);
        ASSERT_NE(scene, nullptr);
        sendEvent(METER_FULL);
        EXPECT_FALSE(scene->panel->isVisible());
        int sparkles = 0;
        // Each particle system among the children adds 1, any other node 0.
        for (stage::Node* child : scene->getChildren())
            sparkles += dynamic_cast<stage::ParticleSystem*>(child) != nullptr;
        EXPECT_EQ(sparkles, calm ? 0 : 1);
        // The sound count runs on over both passes, so 2 after the calm one means that calm mode
        // drops the sparkles but keeps the winning sound.
        EXPECT_EQ(sounds_->timesPlayed("res/Sounds/You Win (3).mp3"), calm ? 2 : 1);
    }
}

TEST_F(GameSceneTest, TheLastToolOfTheSceneEndsItAndLaterCompletionsChangeNothing) {
    GameScene* scene = start(GameScene::SCENE_TOILET, 3, 2);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->panel->items.size(), 6u);
    // Five of the six tools leave the scene running; the sixth ends it.
    for (int i = 0; i < 5; ++i) sendEvent(TOOL_DONE);
    EXPECT_EQ(scene->completedProps, 5);
    EXPECT_EQ(sceneType(), GameScene::SCENE_TOILET);
    sendEvent(TOOL_DONE);
    EXPECT_EQ(sceneType(), GameScene::SCENE_HOSPITAL);
    // If either late event were taken for another ending, the kind would move on from hospital to
    // kitchen.
    sendEvent(TOOL_DONE);
    sendEvent(METER_FULL);
    EXPECT_EQ(sceneType(), GameScene::SCENE_HOSPITAL);
    stepSeconds(3.6);
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 3);
}

TEST_F(GameSceneTest, CelebrationCheersWithTheLevelsAnimalAndThePetsDanceSoundsPlay) {
    ASSERT_NE(start(GameScene::SCENE_TOILET, 3), nullptr); // Building1 Level3: bunny
    sendEvent(METER_FULL);
    stepSeconds(1);
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/AnimalSounds/bunny.mp3"), 1);
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/You Win (3).mp3"), 1);
    // "dance" keys the event "Magic Chimes 10": the pet's event listener names the sound file.
    EXPECT_GE(sounds_->timesPlayed("res/Sounds/Magic Chimes 10.mp3"), 1);
}

// In the first case the pet loads and only the tool is missing; in the second both are, and
// missingContent has to list the pet before the tool.
TEST_F(GameSceneTest, ASceneWhoseToolsOrPetDoNotLoadGoesBackToTheMapWithoutCountingTheLevel) {
    // The pack without its tool skeletons; an empty folder, where the pet is missing too.
    namespace fs = std::filesystem;
    fs::copy(std::string(LUMARO_CONTENT_DIR) + "/res", contentDir_ + "/res", fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(contentDir_ + "/res/Props"))
        if (e.path().extension() == ".json") fs::remove(e.path());
    fs::create_directories(root_ + "/empty");
    const struct {
        std::string folder;
        std::vector<std::string> missing;
    } cases[] = {{contentDir_, {"res/Props/EPTool"}},
                 {root_ + "/empty", {"res/Pets/Pets.json / res/Pets/Pets.atlas", "res/Props/EPTool"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        stage::FileUtils::getInstance()->setResourceRoot(c.folder);
        // Cleared for each case, so the error found below cannot be left from the one before.
        log_->clear();
        GameScene* scene = start(GameScene::SCENE_HOSPITAL, 1); // level 1's hospital has one tool
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->missingContent, c.missing);
        EXPECT_TRUE(log_->hasError("GameScene: level 1 of building 1 cannot be played (scene kind 0)"));
        stepSeconds(3);
        EXPECT_EQ(runningGameScene(), nullptr);
        EXPECT_NE(runningLayer<SelectLevelScene>(), nullptr);
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 0);
        // The kind stays hospital: a scene that could not be played does not move the chain on.
        EXPECT_EQ(sceneType(), GameScene::SCENE_HOSPITAL);
    }
}

TEST_F(GameSceneTest, LevelThreeFromTheHospitalRunsFourPlayScenesThenSavesItsProgressOnce) {
    GameScene* scene = start(GameScene::SCENE_HOSPITAL, 3, 2);
    std::vector<int> kinds;
    for (int played = 0; played < 4 && scene; ++played) {
        // Read before the event is sent, since METER_FULL stores the next kind at once.
        kinds.push_back(sceneType());
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 2) << "saved before the toilet ended";
        sendEvent(METER_FULL);
        // 4.6 seconds takes each round past the save and the change of scene.
        stepSeconds(3.5 + 1.1);
        GameScene* next = runningGameScene();
        EXPECT_NE(next, scene);
        // After the toilet no play scene is running, so this becomes null, which the check for
        // level select below relies on.
        scene = next;
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(scene, nullptr); // level select
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 3);
}
