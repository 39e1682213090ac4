// Per-frame cost of the skeletal runtime: AnimationState update + apply, skeleton clock, world transform.
// Same method as the reference figures: fresh skeleton and state, the animation looping on track 0, 200
// warm-up frames, then 10,000 timed frames.
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int WarmUpFrames = 200;
constexpr int TimedFrames = 10000;
constexpr float Dt = 1.f / 60;

void frameCost(benchmark::State& state, const char* json, const char* atlasName, const char* animation,
               double referenceNs) {
    const std::string dir = std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref/examples/";
    std::string error;
    auto atlas = spine::Atlas::loadFile(dir + atlasName, nullptr, error);
    if (!atlas) {
        state.SkipWithError(error.c_str());
        return;
    }
    spine::SkeletonJson reader(*atlas);
    auto data = reader.readFile(dir + json);
    if (!data) {
        state.SkipWithError(reader.error().c_str());
        return;
    }
    spine::AnimationStateData stateData(*data);

    double totalNs = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        spine::Skeleton skeleton(*data);
        skeleton.setToSetupPose();
        spine::AnimationState animationState(stateData);
        animationState.setAnimation(0, animation, true);
        auto step = [&] {
            animationState.update(Dt);
            animationState.apply(skeleton);
            skeleton.update(Dt);
            skeleton.updateWorldTransform(spine::Physics::Update);
        };
        for (int i = 0; i < WarmUpFrames; ++i)
            step();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < TimedFrames; ++i)
            step();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(skeleton.bones().front()->worldX);
        totalNs += std::chrono::duration<double, std::nano>(end - start).count();
        frames += TimedFrames;
    }
    const double nsPerFrame = totalNs / static_cast<double>(frames);
    state.counters["ns_per_frame"] = nsPerFrame;
    state.counters["reference_ns"] = referenceNs;
    state.counters["ratio_to_reference"] = nsPerFrame / referenceNs;
}

// Reference figures: medians of the official runtime on the same kind of machine.
BENCHMARK_CAPTURE(frameCost, spineboy_ess_walk, "spineboy-ess.json", "spineboy.atlas", "walk", 1240.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameCost, raptor_pro_walk, "raptor-pro.json", "raptor.atlas", "walk", 7672.0)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
