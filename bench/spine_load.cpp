// Load time of each example skeleton (file read + JSON parse + building the data, atlas already loaded), and
// the atlas parse on its own (no textures).
#include "spine/Atlas.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kExamples = std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref/examples/";

// The atlas is loaded once before the loop and outlives every reader, which is built on a
// reference to it. A failed load ends the benchmark with the loader's own message.
void loadSkeleton(benchmark::State& state, const char* json, const char* atlasFile) {
    std::string error;
    auto atlas = spine::Atlas::loadFile(kExamples + atlasFile, nullptr, &error);
    if (!atlas) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A new reader for each iteration, so no load can lean on what an earlier one left behind.
        // Building it, and destroying it and the data at the end of the iteration, count towards
        // the time.
        spine::SkeletonJson reader(*atlas);
        auto data = reader.readFile(kExamples + json);
        if (!data) {
            state.SkipWithError(reader.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(data.get());
    }
}

// Here loadFile sits inside the loop, so each iteration reads the file again as well as parsing
// it.
void parseAtlas(benchmark::State& state, const char* atlasFile) {
    for (auto _ : state) {
        std::string error;
        auto atlas = spine::Atlas::loadFile(kExamples + atlasFile, nullptr, &error);
        if (!atlas) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(atlas.get());
    }
}

// The second argument becomes part of the reported name, as in loadSkeleton/spineboy_ess; the rest
// are passed to the function.
BENCHMARK_CAPTURE(loadSkeleton, spineboy_ess, "spineboy-ess.json", "spineboy.atlas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadSkeleton, raptor_pro, "raptor-pro.json", "raptor.atlas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadSkeleton, goblins_pro, "goblins-pro.json", "goblins.atlas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadSkeleton, alien_pro, "alien-pro.json", "alien.atlas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseAtlas, spineboy, "spineboy.atlas")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseAtlas, raptor, "raptor.atlas")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseAtlas, goblins, "goblins.atlas")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseAtlas, alien, "alien.atlas")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
