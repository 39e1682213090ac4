/*
 * Prepares the shared services that the widget tests draw on and offers helpers for content files
 * and touches. The base fixture has to be set up first, because the texture cache borrows the
 * renderer of its stage. Teardown goes the other way round.
 */
#include "UiFixture.h"

#include "game/data/SoundManager.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/services/TextureCache.h"
#include "support/TouchDriver.h"

#include <algorithm>
#include <filesystem>

void UiFixture::SetUp() {
    SceneFixture::SetUp();
    sounds_ = std::make_unique<support::SoundRecorder>();
    stage::TextureCache::getInstance()->setRenderer(&stage_->renderer());
    SoundManager::getInstance()->init();
    writeSound("res/Sounds/buttonClick.mp3", 0.2);
}

void UiFixture::TearDown() {
    // The cache is a singleton that outlives the test, so it must let go of the renderer before
    // the stage goes.
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    sounds_.reset();
    SceneFixture::TearDown();
}

void UiFixture::writePicture(const std::string& name, int w, int h) {
    stage::Image image(w, h);
    std::fill(image.pixels().begin(), image.pixels().end(), uint8_t{255});
    std::filesystem::path p = std::filesystem::path(contentDir_) / name;
    std::filesystem::create_directories(p.parent_path());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(image.savePng(p.string())) << name;
}

void UiFixture::tapAt(stage::Vec2 world) {
    support::TouchDriver touch;
    touch.tap(world);
    step(1);
}

void UiFixture::catchTouchesBelow() {
    stage::Node* below = stage::Node::create();
    scene_->addChild(below, 0);
    stage::EventListenerTouchOneByOne* l = stage::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](stage::Touch*) {
        ++touchesBelow_;
        return true;
    };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);
}
