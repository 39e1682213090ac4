// A drawn frame of the game at 1920 × 1080 through the software renderer, what --headless and a window
// without a GPU use: the fullest hospital of the first building (22 tools, pet, panel, help pointers)
// with the full-screen sparkle of a finished kind on top, past its entrance.
#include "backend/headless/HeadlessAudioDevice.h"
#include "backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/ParticleSystem.h"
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

void BM_PlayFrame_Software(benchmark::State& state) {
    char pattern[] = "/tmp/lumaro-bench-XXXXXX";
    const std::string dataDir = mkdtemp(pattern) ? pattern : "/tmp";
    auto renderer = stage::SdlRenderer::createOffscreen(1920, 1080);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    stage::SettingsStore::setDataDirectory(dataDir);
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    stage::AudioEngine::setDevice(std::make_unique<stage::HeadlessAudioDevice>());
    stage::TextureCache::getInstance()->setRenderer(renderer.get());
    stage::ParticleSystemSimulation::setDefaultSeed(1);
    stage::Director* d = stage::Director::getInstance();
    d->reset();
    d->setView(stage::View::create("bench", {1920, 1080}));
    d->setRenderer(renderer.get());
    stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
    PlayerPrefs::initialize();
    srand48(7);
    GameSharedData::getInstance()->sceneType = static_cast<int>(state.range(0));
    GameSharedData::getInstance()->lvl = 15;
    stage::Scene* scene = GameScene::createScene();
    if (stage::ParticleSystem* sparkle = stage::ParticleSystem::create("res/particles/FullScreenSparkle.plist")) {
        scene->addChild(sparkle, 100);
        sparkle->setPosition(960, 540);
        sparkle->setScale(2.0f);
    }
    d->runWithScene(scene);
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60); // past the entrance; the sparkle fills in
    // BENCH_SHOT=prefix keeps the first timed frame's picture as <prefix><kind>.png, to compare renderers.
    if (const char* shot = std::getenv("BENCH_SHOT")) {
        d->mainLoop(1.0f / 60);
        renderer->saveScreenshot(std::string(shot) + std::to_string(state.range(0)) + ".png");
    }
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.counters["draw_calls"] = renderer->getDrawCalls();
    state.counters["triangles"] = renderer->getTriangles();
    d->reset();
    d->setRenderer(nullptr);
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    stage::AudioEngine::end();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_PlayFrame_Software)->DenseRange(0, 3)->ArgName("kind")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
