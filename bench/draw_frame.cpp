// One frame of the game's typical load, headless: 200 sprites, 4 pet skeletons and a particle system,
// updated and drawn.
// "Software" rasterises into the offscreen 1920 × 1080 picture (what --headless does); "Recording"
// only walks the scene and builds the triangles, so the two apart show where the time goes.
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"
#include "engine/time/Actions.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace stage;

const char* kPictures[] = {"res/UI/Pause.png", "res/UI/Home.png", "res/UI/options.png", "res/UI/Resume.png",
                           "res/SelectBuilding/b1.png"};

// 200 sprites spread over the frame, some turning, some see-through, in mixed z-orders and blends.
Scene* buildScene() {
    Scene* scene = Scene::create();
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::create(kPictures[i % 5]);
        s->setPosition(static_cast<float>(40 + (i * 97) % 1840), static_cast<float>(40 + (i * 53) % 1000));
        s->setScale(i % 5 == 4 ? 0.25f : 0.6f);
        if (i % 3 == 0) s->runAction(RepeatForever::create(RotateBy::create(2, 360)));
        if (i % 7 == 0) s->setOpacity(160);
        if (i % 11 == 0) s->setBlendMode(BlendMode::Additive);
        scene->addChild(s, i % 4);
    }
    const char* skins[] = {"Puppy", "Kitty", "Bunny", "Panda"};
    const char* animations[] = {"HappyJump", "dance", "Eating", "Happy"};
    for (int i = 0; i < 4; ++i) {
        SkeletonAnimation* pet = SkeletonAnimation::createWithJsonFile("res/Pets/Pets.json", "res/Pets/Pets.atlas");
        pet->setSkin(skins[i]);
        pet->setAnimation(0, animations[i], true);
        pet->setPosition(300.f + 440.f * static_cast<float>(i), 180);
        scene->addChild(pet, 5);
    }
    // A sparkle like the game's full-screen one, made here so the figure does not depend on the pack.
    ParticleSystemConfig c;
    c.maxParticles = 120;
    c.life = 2.5f;
    c.lifeVar = 1;
    c.angle = 90;
    c.angleVar = 180;
    c.speed = 120;
    c.speedVar = 60;
    c.gravity = {0, -30};
    c.positionVar = {400, 200};
    c.startSize = 40;
    c.startSizeVar = 20;
    c.endSize = 10;
    c.endSpin = 360;
    c.startColor = {1, 1, 0.8f, 1};
    c.endColor = {1, 0.95f, 0.7f, 0};
    c.blend = BlendMode::Additive;
    ParticleSystem* fx = ParticleSystem::createWithConfig(std::make_shared<const ParticleSystemConfig>(c));
    fx->setTexture(TextureCache::getInstance()->addImage(kPictures[0]));
    fx->setPosition(960, 540);
    fx->setScale(2);
    scene->addChild(fx, 10);
    return scene;
}

void runFrames(benchmark::State& state, Renderer& renderer) {
    FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    TextureCache::getInstance()->setRenderer(&renderer);
    ParticleSystemSimulation::setDefaultSeed(1);
    Director* d = Director::getInstance();
    d->reset();
    d->setView(View::create("bench", {1920, 1080}));
    d->setRenderer(&renderer);
    d->runWithScene(buildScene());
    for (int i = 0; i < 120; ++i) d->mainLoop(1.0f / 60); // particles reach their steady state
    for (auto _ : state) d->mainLoop(1.0f / 60);
    d->reset();
    d->setRenderer(nullptr);
    TextureCache::getInstance()->setRenderer(nullptr);
}

void BM_DrawFrame_Software(benchmark::State& state) {
    auto renderer = SdlRenderer::createOffscreen(1920, 1080);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    runFrames(state, *renderer);
    state.counters["draw_calls"] = renderer->getDrawCalls();
    state.counters["triangles"] = renderer->getTriangles();
}
BENCHMARK(BM_DrawFrame_Software)->Unit(benchmark::kMillisecond);

void BM_DrawFrame_Recording(benchmark::State& state) {
    HeadlessRenderer renderer;
    runFrames(state, renderer);
    state.counters["draws"] = static_cast<double>(renderer.draws().size());
}
BENCHMARK(BM_DrawFrame_Recording)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
