/*
 * Builds and takes down the stage that the mini-game tests run on, and places games in its scene.
 * A game is either put bare at the window's centre or inside a popup whose dismissals are counted.
 */
#include "MiniGameFixture.h"

#include "game/ui/PopupDelegates.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

void MiniGameFixture::SetUp() {
    GameFixture::SetUp();
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    stage_ = std::make_unique<support::HeadlessStage>();
    // Pictures get their true sizes; board and enemy layouts depend on them.
    stage::TextureCache::getInstance()->setRenderer(&stage_->renderer());
    sounds_ = std::make_unique<support::SoundRecorder>();
    scene_ = stage::Scene::create();
    stage_->run(scene_);
}

void MiniGameFixture::TearDown() {
    // The cache holds a plain pointer to the stage's renderer, so textures and pointer are dropped
    // while the stage still exists.
    stage::TextureCache::getInstance()->removeAllTextures();
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    stage_.reset();
    sounds_.reset();
    GameFixture::TearDown();
}

void MiniGameFixture::hostNode(stage::Node* game) {
    // The largest int as z-order keeps the game above anything else in the scene.
    scene_->addChild(game, 2147483647);
    game->setPosition(960, 540);
}

stage::Vec2 MiniGameFixture::world(const stage::Node* node, stage::Vec2 local) {
    return node->convertToWorldSpace(local);
}

void MiniGameFixture::openNode(stage::Node* game) {
    popup_ = UICustom::PopupDelegates::create();
    scene_->addChild(popup_, 2147483642);
    // With this off, the popup cannot be closed by the player, so a counted dismissal comes from
    // the game.
    popup_->dismissible = false;
    popup_->setDismissCallback([this] { ++dismissals_; });
    popup_->container->addChild(game, 2147483647);
}

// Looks the popup up among the scene's children: once dismissed it may already be gone.
bool MiniGameFixture::popupOpen() const {
    for (stage::Node* child : scene_->getChildren())
        if (dynamic_cast<UICustom::PopupDelegates*>(child)) return true;
    return false;
}
