/*
 * Turns cascading off in the constructor and takes the Director's window size once, in init().
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace stage {

Scene::Scene() {
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
}

Scene* Scene::create() { return createWithInit<Scene>(); }

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace stage
