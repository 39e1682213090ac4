/*
 * Adds a running scene and recording skeleton callbacks to the base fixture. SkeletonLoader gets
 * three lambdas: one notes a load and returns a plain node, one notes a track change, and one
 * answers atlas reads from the test's own map. They capture this fixture, so TearDown hands the
 * loader back to the engine before the fixture dies. The base SetUp runs first and the base
 * TearDown last.
 */
#include "SceneFixture.h"

#include "game/data/SkeletonLoader.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/SkeletonDataCache.h"

void SceneFixture::SetUp() {
    GameFixture::SetUp();
    stage_ = std::make_unique<support::HeadlessStage>();
    scene_ = stage::Scene::create();
    stage_->run(scene_);
    SkeletonLoader::install(
        [this](const std::string& json, const std::string& atlas, float scale) -> stage::Node* {
            // std::to_string prints six decimals, so a scale of 1 is recorded as "1.000000".
            loadedSkeletons_.push_back(json + " " + atlas + " " + std::to_string(scale));
            return stage::Node::create();
        },
        [this](stage::Node* skeleton, int track, const std::string& animation, bool loop) {
            trackCalls_.push_back({skeleton, track, animation, loop});
        },
        [this](const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions, std::string* error) {
            auto it = atlases_.find(atlas);
            if (it == atlases_.end()) {
                if (error) *error = atlas + ": no such file";
                return false;
            }
            regions = it->second;
            return true;
        });
}

void SceneFixture::TearDown() {
    SkeletonLoader::useEngine();
    // The frame and skeleton caches are singletons; entries left here would be found by the next
    // test.
    stage::SpriteFrameCache::getInstance()->removeSpriteFrames();
    stage::SkeletonDataCache::getInstance()->removeAll();
    stage_.reset();
    GameFixture::TearDown();
}

void SceneFixture::setFrame(stage::Size frame) {
    stage::Director::getInstance()->setView(stage::View::create("Test", frame));
}
