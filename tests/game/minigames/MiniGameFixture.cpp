#include "MiniGameFixture.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

void MiniGameFixture::SetUp() {
    GameFixture::SetUp();
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    stage_ = std::make_unique<support::HeadlessStage>();
    sounds_ = std::make_unique<support::SoundRecorder>();
    scene_ = stage::Scene::create();
    stage_->run(scene_);
}

void MiniGameFixture::TearDown() {
    stage_.reset();
    sounds_.reset();
    GameFixture::TearDown();
}

void MiniGameFixture::hostNode(stage::Node* game) {
    scene_->addChild(game, 2147483647);
    game->setPosition(960, 540);
}

stage::Vec2 MiniGameFixture::world(const stage::Node* node, stage::Vec2 local) {
    return node->convertToWorldSpace(local);
}
