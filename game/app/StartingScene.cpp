/*
 * Logs a start line once the base scene is initialised, and starts the menu music on entering,
 * after the base class's own enter work.
 */
#include "game/app/StartingScene.h"

#include "game/data/Resources.h"
#include "game/data/SoundManager.h"

#include "engine/base/Log.h"

StartingScene* StartingScene::create() { return stage::createWithInit<StartingScene>(); }

bool StartingScene::init() {
    if (!Scene::init()) return false;
    stage::log("Lumaro is starting");
    return true;
}

void StartingScene::onEnter() {
    Scene::onEnter();
    SoundManager::getInstance()->playBgMusic(SOUND::MENU_MUSIC, true, 0.15f);
}
