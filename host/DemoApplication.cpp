/*
 * Starts the demo by making its scene at launch and handing it to the director; when no scene can
 * be made, the launch reports failure.
 */
#include "host/DemoApplication.h"

#include "engine/director/Director.h"
#include "host/DemoScene.h"

namespace lumaro_host {

bool DemoApplication::applicationDidFinishLaunching() {
    DemoScene* scene = DemoScene::create();
    if (!scene) return false;
    stage::Director::getInstance()->runWithScene(scene);
    return true;
}

} // namespace lumaro_host
