/*
 * Gives a node the window's size in init and stops its opacity and colour at itself.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace stage {

Layer::Layer() {
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
}

Layer* Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace stage
