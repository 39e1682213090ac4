/*
 * Sets up a headless stage, opens play scenes on it and hands the running layer to the tests. A
 * scene takes its input from global stores, so start() fills the settings and the shared game data
 * first, then creates the scene, runs it and steps one frame. The stage owns the renderer that the
 * texture cache borrows, which fixes the order of setup and teardown.
 */
#include "PlayFixture.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayerPrefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/PointerTutorial.h"

#include <cstdlib>

void PlayFixture::SetUp() {
    GameFixture::SetUp();
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    stage_ = std::make_unique<support::HeadlessStage>();
    // Pictures load with their true sizes, so the panel lays its tools out as in the game.
    stage::TextureCache::getInstance()->setRenderer(&stage_->renderer());
    // A fixed seed makes drand48-style random choices repeat from run to run.
    srand48(7);
}

void PlayFixture::TearDown() {
    GameSharedData::getInstance()->helpPointers.clear();
    // The cache holds a bare pointer to the stage's renderer, so it is cleared before the stage
    // goes.
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    stage_.reset();
    GameFixture::TearDown();
}

GameScene* PlayFixture::start(int kind, int lvl, int completedBefore) {
    // createScene() takes no arguments, so these values must be in place before it runs.
    stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
    PlayerPrefs::setCompletedLevelsOnCurrentBuilding(completedBefore);
    auto* shared = GameSharedData::getInstance();
    shared->sceneType = kind;
    shared->lvl = lvl;
    stage::Scene* scene = GameScene::createScene();
    if (!scene) return nullptr;
    stage_->run(scene);
    step();
    return runningGameScene();
}

GameScene* PlayFixture::runningGameScene() { return runningLayer<GameScene>(); }

stage::Scene* PlayFixture::runningScene() { return stage::Director::getInstance()->getRunningScene(); }

void PlayFixture::sendEvent(const char* name) {
    stage::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}
