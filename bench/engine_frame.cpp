// One frame of a busy scene: 2,000 nodes (sprites under 20 groups), 500 of them running actions,
// stepped at 1/60 s through the director into the recording renderer.
#include "backend/headless/HeadlessRenderer.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kGroups = 20;
// Counts the groups too: 20 groups and 1,980 sprites, 99 in each group. The scene itself comes on
// top.
constexpr int kNodes = 2000;
constexpr int kAnimated = 500;

// Resets the director and leaves it with a new scene. `renderer` only makes the shared texture
// here; giving it to the director is left to the caller.
void buildScene(stage::HeadlessRenderer& renderer) {
    stage::Director* d = stage::Director::getInstance();
    d->reset();
    d->setView(stage::View::create("bench", {1920, 1080}));
    std::vector<uint8_t> pixels(4 * 4 * 4, 255);
    stage::RefPtr<stage::Texture> tex = renderer.createTextureFromPixels(4, 4, pixels.data(), false, "white");
    auto* scene = stage::Scene::create();
    std::vector<stage::Node*> groups;
    for (int g = 0; g < kGroups; ++g) {
        auto* group = stage::Node::create();
        group->setPosition(static_cast<float>(g * 90), 0);
        scene->addChild(group, g % 3);
        groups.push_back(group);
    }
    for (int i = kGroups; i < kNodes; ++i) {
        auto* s = stage::Sprite::createWithTexture(tex.get());
        s->setPosition(static_cast<float>(i % 90), static_cast<float>((i * 7) % 1080));
        // Stays within 128 to 255, so the cast cannot wrap.
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        groups[static_cast<std::size_t>(i % kGroups)]->addChild(s, i % 5);
        // Sprites 20 to 519 are animated, 25 per group. Odd ones move out and back within a
        // second, so they do not drift; even ones turn.
        if (i - kGroups < kAnimated) {
            if (i % 2)
                s->runAction(stage::RepeatForever::create(stage::Sequence::create(
                    {stage::MoveBy::create(0.5f, {40, 0}), stage::MoveBy::create(0.5f, {-40, 0})})));
            else
                s->runAction(
                    stage::RepeatForever::create(stage::EaseSineInOut::create(stage::RotateBy::create(1, 360))));
        }
    }
    d->runWithScene(scene);
}

void BM_EngineFrame(benchmark::State& state) {
    stage::HeadlessRenderer renderer;
    buildScene(renderer);
    stage::Director* d = stage::Director::getInstance();
    // Argument 1 draws into the recording renderer and 0 gives the director none, so the
    // difference between the two is what a renderer adds to a frame.
    d->setRenderer(state.range(0) ? &renderer : nullptr);
    // One untimed frame, so work done only on the new scene's first step stays out of the figure.
    d->mainLoop(1.0f / 60);
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.counters["draws"] = static_cast<double>(renderer.draws().size());
    state.counters["actions"] = static_cast<double>(d->getActionManager()->getNumberOfRunningActions());
    // The director outlives this function but `renderer` does not, so the pointer is taken back
    // before returning.
    d->setRenderer(nullptr);
    d->reset();
}

// Leaving that scene: the frame that replaces it exits, cleans up and frees all 2,000 nodes.
void BM_SceneTeardown(benchmark::State& state) {
    stage::HeadlessRenderer renderer;
    stage::Director* d = stage::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        buildScene(renderer);
        // The busy scene gets one frame and its empty replacement is requested while the clock is
        // paused; only the frame that makes the change is timed.
        d->mainLoop(1.0f / 60);
        d->replaceScene(stage::Scene::create());
        state.ResumeTiming();
        d->mainLoop(1.0f / 60);
    }
    d->reset();
}

} // namespace

// Repeated nine times with only the aggregates, such as mean and median, reported, which shows how
// much single runs scatter.
BENCHMARK(BM_SceneTeardown)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame)
    ->ArgName("draw")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
