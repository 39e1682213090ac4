// Skeleton frame cost through the engine: animation update + world transform + draw batches turned into draw
// commands (null renderer), and whole frames of the four example skeletons drawn offscreen by the SDL
// renderer.
#include "backend/sdl/SdlRenderer.h"
#include "bench/support/AllocationCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SkeletonDataCache.h"
#include "engine/services/TextureCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// One row per benchmark argument. An empty skin means setSkin is not called for that row.
struct Example {
    const char* json;
    const char* atlas;
    const char* animation;
    const char* skin;
};
// The order matters: the benchmarks pick a row by index 0 to 3, and the four-skeleton frame gives
// row 1 a scale of its own.
const Example kExamples[] = {{"spineboy-ess.json", "spineboy.atlas", "walk", ""},
                             {"raptor-pro.json", "raptor.atlas", "walk", ""},
                             {"goblins-pro.json", "goblins.atlas", "walk", "goblin"},
                             {"alien-pro.json", "alien.atlas", "run", ""}};

// Stands in for a real backend so that the timed loop holds the engine's own work and almost
// nothing else: clips and frame calls do nothing, and a draw only adds up its vertices.
class NullRenderer : public stage::Renderer {
  public:
    class Tex : public stage::Texture {
      public:
        Tex(int w, int h, bool pma, const std::string& p) : Texture(w, h, pma, p) {}
    };
    stage::RefPtr<stage::Texture> createTextureFromFile(const std::string& path) override {
        // The image is never opened. The path is only passed on to the texture, and the size is a
        // fixed 1024 x 1024 whatever the file holds.
        return stage::RefPtr<stage::Texture>::adopt(new Tex(1024, 1024, false, path));
    }
    stage::RefPtr<stage::Texture> createTextureFromPixels(int w, int h, const uint8_t*, bool pma,
                                                          const std::string& name) override {
        return stage::RefPtr<stage::Texture>::adopt(new Tex(w, h, pma, name));
    }
    void beginFrame(stage::Size, stage::Size, stage::Color4F) override {}
    void draw(const stage::DrawCommand& c) override { vertices += c.vertexCount; }
    void pushClip(const stage::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    long vertices = 0;
};

// Builds one playing node from a row, or returns null when its files did not load, so callers test
// the result before use. The animation loops on track 0, so a benchmark can run for as many frames
// as it likes without reaching an end.
stage::RefPtr<stage::SkeletonAnimation> makeNode(const Example& e) {
    stage::FileUtils::getInstance()->setResourceRoot(std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref/examples");
    stage::RefPtr<stage::SkeletonAnimation> node(stage::SkeletonAnimation::createWithJsonFile(e.json, e.atlas));
    if (!node->isLoaded()) return nullptr;
    if (*e.skin) node->setSkin(e.skin);
    node->setAnimation(0, e.animation, true);
    return node;
}

void BM_UpdateAndDrawCommands(benchmark::State& state) {
    const Example& e = kExamples[state.range(0)];
    NullRenderer renderer;
    // Set before makeNode, so that the cache already has this renderer while the node is being
    // built.
    stage::TextureCache::getInstance()->setRenderer(&renderer);
    stage::RefPtr<stage::SkeletonAnimation> node = makeNode(e);
    if (!node) {
        state.SkipWithError("example skeleton did not load");
        return;
    }
    state.SetLabel(std::string(e.json) + " " + e.animation);
    for (int i = 0; i < 200; ++i) { // warm-up: buffers reach their size
        node->update(1.f / 60);
        node->visit(renderer, stage::AffineTransform::identity());
    }
    // The warm-up frames were counted too, so the sum starts again from zero here.
    renderer.vertices = 0;
    // The counter covers the whole process and is never reset, so the loop's share is the
    // difference between two readings.
    const long allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        node->update(1.f / 60);
        node->visit(renderer, stage::AffineTransform::identity());
    }
    // Turns totals into per-frame figures: 1,200,000 vertices over 600 iterations are reported as
    // 2000 vertices/frame.
    const auto frames = static_cast<double>(state.iterations());
    state.counters["vertices/frame"] = benchmark::Counter(static_cast<double>(renderer.vertices) / frames);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - allocationsBefore) / frames);
    // The renderer is a local, so the cache has to drop its pointer before this function returns.
    // The node was declared after the renderer and is therefore destroyed before it.
    stage::TextureCache::getInstance()->setRenderer(nullptr);
}
// DenseRange includes both ends, so this runs indices 0, 1, 2 and 3, one for each row of
// kExamples.
BENCHMARK(BM_UpdateAndDrawCommands)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// What a node of its own costs: the JSON read into private data (the atlas is cached), pose and state.
void BM_CreateNodeWithOwnData(benchmark::State& state) {
    const Example& e = kExamples[state.range(0)];
    state.SetLabel(e.json);
    for (auto _ : state) {
        stage::RefPtr<stage::SkeletonAnimation> node = makeNode(e);
        benchmark::DoNotOptimize(node.get());
        // Runs inside the timed loop, so emptying the pool is part of the figure. The RefPtr still
        // holds the node at this point and releases it at the end of the iteration, which is timed
        // as well.
        stage::AutoreleasePool::current().clear(); // as the frame loop would
    }
}
BENCHMARK(BM_CreateNodeWithOwnData)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A node over shared data: no reading at all.
void BM_CreateNodeFromSharedData(benchmark::State& state) {
    const Example& e = kExamples[state.range(0)];
    state.SetLabel(e.json);
    stage::FileUtils::getInstance()->setResourceRoot(std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref/examples");
    // Fetched once, before the loop, so reading the files stays out of the timing.
    auto data = stage::SkeletonDataCache::getInstance()->getSkeletonData(e.json, e.atlas);
    for (auto _ : state) {
        // No skin or animation is set here, whereas makeNode sets both, so the two creation
        // benchmarks differ by more than the reading.
        stage::RefPtr<stage::SkeletonAnimation> node(stage::SkeletonAnimation::createWithData(data));
        benchmark::DoNotOptimize(node.get());
        stage::AutoreleasePool::current().clear();
    }
}
BENCHMARK(BM_CreateNodeFromSharedData)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Four skeletons side by side in a 1920 × 1080 offscreen frame, software-rasterised.
void BM_FourSkeletonsOffscreenFrame(benchmark::State& state) {
    std::unique_ptr<stage::SdlRenderer> renderer = stage::SdlRenderer::createOffscreen(1920, 1080);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    stage::TextureCache::getInstance()->setRenderer(renderer.get());
    std::vector<stage::RefPtr<stage::SkeletonAnimation>> nodes;
    for (int i = 0; i < 4; ++i) {
        nodes.push_back(makeNode(kExamples[i]));
        if (!nodes.back()) {
            state.SkipWithError("example skeleton did not load");
            return;
        }
        nodes.back()->setScale(i == 1 ? 0.35f : 0.6f);
        // Puts the nodes at x = 240, 720, 1200 and 1680, the middles of four columns of 480 in the
        // 1920 wide frame.
        nodes.back()->setPosition(240.f + 480.f * static_cast<float>(i), 200);
    }
    for (auto _ : state) {
        renderer->beginFrame({1920, 1080}, {1920, 1080}, {0.8f, 0.8f, 0.8f, 1});
        for (auto& n : nodes) {
            n->update(1.f / 60);
            n->visit(*renderer, stage::AffineTransform::identity());
        }
        renderer->endFrame();
    }
    // Read once after the loop and reported as it is, without dividing by the number of
    // iterations.
    state.counters["triangles"] = renderer->getTriangles();
    // The nodes go first, then the cache's pointer, both while the renderer is still alive; the
    // unique_ptr destroys it on return.
    nodes.clear();
    stage::TextureCache::getInstance()->setRenderer(nullptr);
}
BENCHMARK(BM_FourSkeletonsOffscreenFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
