// The game's own frames: building each play scene from the generated content pack, and one frame of it
// (tools testing their tips, pet animation, particles, panel) stepped at 1/60 s into the recording renderer.
#include "backend/headless/HeadlessAudioDevice.h"
#include "backend/headless/HeadlessRenderer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayerPrefs.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Settings in a scratch folder, content from the build's pack, silent audio with true lengths.
struct GameWorld {
    GameWorld() {
        char pattern[] = "/tmp/lumaro-bench-XXXXXX";
        dataDir = mkdtemp(pattern) ? pattern : "/tmp";
        stage::SettingsStore::setDataDirectory(dataDir);
        stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
        stage::AudioEngine::setDevice(std::make_unique<stage::HeadlessAudioDevice>());
        stage::TextureCache::getInstance()->setRenderer(&renderer);
        stage::Director* d = stage::Director::getInstance();
        d->reset();
        d->setView(stage::View::create("bench", {1920, 1080}));
        d->setRenderer(&renderer);
        stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
        PlayerPrefs::initialize();
        srand48(7);
    }
    ~GameWorld() {
        stage::Director::getInstance()->reset();
        stage::TextureCache::getInstance()->setRenderer(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    stage::Scene* build(int kind) {
        GameSharedData::getInstance()->sceneType = kind;
        GameSharedData::getInstance()->lvl = 15; // the fullest hospital of the first building
        return GameScene::createScene();
    }
    std::string dataDir;
    stage::HeadlessRenderer renderer;
};

void BM_BuildPlayScene(benchmark::State& state) {
    GameWorld world;
    stage::Director* d = stage::Director::getInstance();
    for (auto _ : state) {
        stage::Scene* scene = world.build(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(scene);
        d->runWithScene(scene);
        d->mainLoop(1.0f / 60);
        state.PauseTiming();
        d->reset();
        d->setView(stage::View::create("bench", {1920, 1080}));
        d->setRenderer(&world.renderer);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildPlayScene)->DenseRange(0, 3)->ArgName("kind")->Unit(benchmark::kMillisecond);

void BM_PlaySceneFrame(benchmark::State& state) {
    GameWorld world;
    stage::Director* d = stage::Director::getInstance();
    d->runWithScene(world.build(static_cast<int>(state.range(0))));
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60); // past the scene's entrance
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.counters["draws"] = static_cast<double>(world.renderer.draws().size());
}
BENCHMARK(BM_PlaySceneFrame)->DenseRange(0, 3)->ArgName("kind")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
