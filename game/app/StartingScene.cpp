#include "game/app/StartingScene.h"

#include "engine/base/Log.h"

StartingScene* StartingScene::create() { return stage::createWithInit<StartingScene>(); }

bool StartingScene::init() {
    if (!Scene::init()) return false;
    stage::log("Lumaro is starting");
    return true;
}
