#include "SceneFixture.h"

#include "game/data/SkeletonLoader.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"

using stage::Director;

void SceneFixture::SetUp() {
    GameFixture::SetUp();
    Director::getInstance()->reset();
    setFrame(stage::Size(1920, 1080));
    scene_ = stage::Scene::create();
    Director::getInstance()->runWithScene(scene_);
    SkeletonLoader::install(
        [this](const std::string& json, const std::string& atlas, float scale) -> stage::Node* {
            loadedSkeletons_.push_back(json + " " + atlas + " " + std::to_string(scale));
            return stage::Node::create();
        },
        [this](stage::Node* skeleton, int track, const std::string& animation, bool loop) {
            trackCalls_.push_back({skeleton, track, animation, loop});
        });
}

void SceneFixture::TearDown() {
    SkeletonLoader::install({}, {});
    Director::getInstance()->reset();
    GameFixture::TearDown();
}

void SceneFixture::setFrame(stage::Size frame) {
    Director::getInstance()->setView(stage::View::create("Test", frame));
}

void SceneFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->mainLoop(1.0f / 60);
        stage::AudioEngine::update(1.0f / 60);
    }
}
