/*
 * Sets up the shared director with a view and this object's renderer, then drives its main loop by
 * hand in fixed steps of kStep. The director is a singleton, so it is reset both before and after
 * use.
 */
#include "support/HeadlessStage.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace support {

HeadlessStage::HeadlessStage(stage::Size frameSize) {
    stage::Director* d = stage::Director::getInstance();
    d->reset();
    stage::View* view = stage::View::create("Test", frameSize);
    if (!view) {
        // The failure is non-fatal, so a default-sized view takes over and the director still gets
        // one.
        ADD_FAILURE() << "HeadlessStage: no view of " << frameSize.width << "x" << frameSize.height;
        view = stage::View::create("Test");
    }
    d->setView(view);
    d->setRenderer(&renderer_);
    d->setAnimationInterval(kStep);
}

HeadlessStage::~HeadlessStage() {
    stage::Director* d = stage::Director::getInstance();
    d->reset();
    // The renderer is a member of this object, so the singletons must drop their pointers to it
    // before it is destroyed.
    if (pictures_) stage::TextureCache::getInstance()->setRenderer(nullptr);
    d->setRenderer(nullptr);
    d->setView(nullptr);
}

void HeadlessStage::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        stage::Director::getInstance()->mainLoop(kStep);
        ++frames_;
    }
}

void HeadlessStage::stepSeconds(double seconds) {
    // Rounds to the nearest whole step but runs at least one: 2.4 steps' worth of time gives 2,
    // and zero gives 1.
    long n = std::lround(seconds / kStep);
    step(static_cast<int>(n < 1 ? 1 : n));
}

void HeadlessStage::run(stage::Scene* scene) { director().runWithScene(scene); }

void HeadlessStage::loadPictures() {
    stage::TextureCache::getInstance()->setRenderer(&renderer_);
    pictures_ = true;
}

stage::Director& HeadlessStage::director() const { return *stage::Director::getInstance(); }

stage::View& HeadlessStage::view() const { return *stage::Director::getInstance()->getView(); }

} // namespace support
