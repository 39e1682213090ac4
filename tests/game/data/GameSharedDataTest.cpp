/*
 * Checks that switching help off reaches every tutorial pointer in the shared list and copes with
 * an empty one.
 */
#include "SceneFixture.h"

#include "game/data/GameSharedData.h"
#include "game/scene/PointerTutorial.h"

#include "engine/scene/Scene.h"

class GameSharedDataTest : public SceneFixture {};

TEST_F(GameSharedDataTest, TurnOffHelpPausesEveryPointerAndToleratesAnEmptyList) {
    GameSharedData* shared = GameSharedData::getInstance();
    // The list belongs to a shared object and may hold pointers from elsewhere. It is cleared here
    // to get the empty case and again at the end so that this test's pointers do not stay behind.
    shared->helpPointers.clear();
    GameSharedData::TurnOffHelp();

    for (int i = 0; i < 3; ++i) {
        PointerTutorial* p = PointerTutorial::create();
        ASSERT_NE(p, nullptr);
        p->startDelay = 0;
        p->mode = 2;
        scene_->addChild(p);
        shared->helpPointers.pushBack(p);
        p->Start();
    }
    // One frame with no start delay, so that TurnOffHelp acts on pointers that have been started.
    step(1);
    GameSharedData::TurnOffHelp();
    for (PointerTutorial* p : shared->helpPointers) {
        EXPECT_FALSE(p->running);
        EXPECT_FALSE(p->isVisible());
    }
    shared->helpPointers.clear();
}
