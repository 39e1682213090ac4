// Per-frame cost of the skeletal runtime, printed as one table: for each case the pose (AnimationState update
// + apply, skeleton clock, world transform) and the pose plus draw batches (world vertices, UVs, colours,
// clipping), in ns per frame and heap allocations per frame. Same method as the reference figures: a fresh
// skeleton and state, the animation looping on track 0, 200 warm-up frames, then 10,000 timed frames; the
// median of several rounds. A fixed arithmetic workload timed in the same run shows how fast the machine is
// at the moment (its speed drifts), so figures of different runs can be set side by side.
//
// Usage: bench_spine_frame [--rounds N] [--filter TEXT]
#include "bench/support/AllocationCounter.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/SkeletonRenderer.h"
#include "spine/UntexturedAttachmentLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpFrames = 200;
constexpr int TimedFrames = 10000;
constexpr float Dt = 1.f / 60;

// Appends the numbers to `out`, comma-separated.
void numbers(std::string& out, std::initializer_list<float> values) {
    char text[32];
    for (float v : values) {
        if (!out.empty()) out += ',';
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        out += text;
    }
}

// A rig of our own for what the example exports lack: physics on a tail driven by a global wind timeline,
// a path constraint, weighted meshes cut by a concave clipping polygon that moves every frame. Built by
// appending only (GCC 12 misreads long chains of string + at -O3).
std::string rigJson() {
    char text[512];
    std::string json = R"({"skeleton":{"spine":"4.2.22"},"bones":[{"name":"root"},)"
                       R"({"name":"hip","parent":"root","y":100})";
    for (int i = 0; i < 6; ++i) {
        if (i == 0) std::snprintf(text, sizeof text, R"(,{"name":"tail0","parent":"hip","x":10,"length":30})");
        else std::snprintf(text, sizeof text, R"(,{"name":"tail%d","parent":"tail%d","x":30,"length":30})", i, i - 1);
        json += text;
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, R"(,{"name":"p%d","parent":"root"})", i);
        json += text;
    }
    json += R"(],"slots":[{"name":"back","bone":"hip","attachment":"back"},)"
            R"({"name":"clip","bone":"hip","attachment":"clip"})";
    for (int m = 0; m < 4; ++m) {
        std::snprintf(text, sizeof text, R"(,{"name":"m%d","bone":"hip","attachment":"m%d"})", m, m);
        json += text;
    }
    json += R"(,{"name":"rail","bone":"root","attachment":"rail"})";
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, R"(,{"name":"s%d","bone":"p%d","attachment":"box"})", i, i);
        json += text;
    }
    json += R"(],"path":[{"name":"rail","order":0,"bones":["p0","p1","p2","p3"],"target":"rail",)"
            R"("spacingMode":"percent","spacing":0.2,"rotateMode":"chain"}],"physics":[)";
    for (int i = 1; i < 6; ++i) {
        std::snprintf(text, sizeof text,
                      R"(%s{"name":"tail%d","order":%d,"bone":"tail%d","rotate":1,"inertia":0.5,"damping":0.9,)"
                      R"("windGlobal":true,"gravityGlobal":true})",
                      i > 1 ? "," : "", i, i, i);
        json += text;
    }
    json += R"(],"skins":[{"name":"default","attachments":{)"
            R"("back":{"back":{"width":200,"height":160}},)"
            R"("clip":{"clip":{"type":"clipping","end":"m3","vertexCount":8,)"
            R"("vertices":[-40,-60,220,-60,220,60,120,60,120,0,60,0,60,60,-40,60]}},)"
            R"("rail":{"rail":{"type":"path","vertexCount":6,"lengths":[250,500],)"
            R"("vertices":[-200,0,-150,100,0,100,50,100,150,-100,250,0]}},)"
            R"("s0":{"box":{"width":20,"height":20}},"s1":{"box":{"width":20,"height":20}},)"
            R"("s2":{"box":{"width":20,"height":20}},"s3":{"box":{"width":20,"height":20}})";
    // Four 5 x 5 meshes over consecutive tail bones, each vertex weighted over two of them.
    for (int m = 0; m < 4; ++m) {
        std::snprintf(text, sizeof text, R"(,"m%d":{"m%d":{"type":"mesh","hull":16,"uvs":[)", m, m);
        json += text;
        std::string uvs, vertices, triangles;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                const float u = static_cast<float>(col) / 4, x = u * 60 - 10, y = static_cast<float>(row) * 10 - 20;
                numbers(uvs, {u, static_cast<float>(row) / 4});
                numbers(vertices, {2, static_cast<float>(3 + m), x, y, 1 - u, static_cast<float>(4 + m), x - 30, y, u});
            }
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                const auto i = static_cast<float>(row * 5 + col);
                numbers(triangles, {i, i + 1, i + 5, i + 1, i + 6, i + 5});
            }
        json += uvs;
        json += R"(],"vertices":[)";
        json += vertices;
        json += R"(],"triangles":[)";
        json += triangles;
        json += "]}}";
    }
    json += R"(}}],"animations":{"move":{"bones":{)"
            R"("root":{"translate":[{"x":0},{"time":0.5,"x":150},{"time":1,"x":0}]},)"
            R"("hip":{"rotate":[{"value":0},{"time":0.5,"value":25},{"time":1,"value":0}]}},)"
            R"("path":{"rail":{"position":[{"value":0},{"time":1,"value":0.6}]}},)"
            R"("physics":{"":{"wind":[{"value":0},{"time":0.5,"value":3},{"time":1,"value":0}]}}}}})";
    return json;
}

struct Case {
    const char* name;
    const char* json;  // file in the examples folder; null = the rig above
    const char* atlas; // null = untextured
    const char* animation;
    const char* skin;   // "" = default skin only
    double referenceNs; // the official runtime's pose figure on the same kind of machine; 0 = none
};

const Case Cases[] = {
    {"spineboy-ess walk", "spineboy-ess.json", "spineboy.atlas", "walk", "", 1240},
    {"raptor-pro walk", "raptor-pro.json", "raptor.atlas", "walk", "", 7672},
    {"goblins-pro walk (goblin)", "goblins-pro.json", "goblins.atlas", "walk", "goblin", 0},
    {"alien-pro run", "alien-pro.json", "alien.atlas", "run", "", 0},
    {"rig: physics, path, clipping", nullptr, nullptr, "move", "", 0},
};

struct Loaded {
    std::unique_ptr<spine::Atlas> atlas;
    spine::UntexturedAttachmentLoader untextured;
    std::unique_ptr<spine::SkeletonData> data;
    std::unique_ptr<spine::AnimationStateData> stateData;
};

bool load(const Case& c, Loaded& out) {
    const std::string dir = std::string(LUMARO_SHARED_DIR) + "/formats/spine-ref/examples/";
    std::string error;
    if (c.atlas) {
        out.atlas = spine::Atlas::loadFile(dir + c.atlas, nullptr, &error);
        if (!out.atlas) {
            std::fprintf(stderr, "%s: %s\n", c.name, error.c_str());
            return false;
        }
    }
    std::unique_ptr<spine::SkeletonJson> reader = out.atlas ? std::make_unique<spine::SkeletonJson>(*out.atlas)
                                                            : std::make_unique<spine::SkeletonJson>(out.untextured);
    out.data = c.json ? reader->readFile(dir + c.json) : reader->readData(rigJson(), "rig.json");
    if (!out.data) {
        std::fprintf(stderr, "%s: %s\n", c.name, reader->error().c_str());
        return false;
    }
    out.stateData = std::make_unique<spine::AnimationStateData>(*out.data);
    return true;
}

struct Run {
    double ns;
    double allocations;
};

// One round: fresh skeleton and state, warm-up, timed frames.
Run frames(const Case& c, const Loaded& loaded, bool draw) {
    spine::Skeleton skeleton(*loaded.data);
    if (*c.skin) skeleton.setSkin(c.skin);
    skeleton.setSlotsToSetupPose();
    skeleton.setToSetupPose();
    spine::AnimationState state(*loaded.stateData);
    state.setAnimation(0, c.animation, true);
    spine::SkeletonRenderer renderer;
    std::size_t vertices = 0;
    auto step = [&] {
        state.update(Dt);
        state.apply(skeleton);
        skeleton.update(Dt);
        skeleton.updateWorldTransform(spine::Physics::Update);
        if (draw)
            for (const spine::DrawBatch& batch : renderer.render(skeleton)) vertices += batch.vertexCount();
    };
    for (int i = 0; i < WarmUpFrames; ++i) step();
    const long allocationsBefore = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < TimedFrames; ++i) step();
    const auto end = std::chrono::steady_clock::now();
    const long allocations = bench::allocationCount() - allocationsBefore;
    if (vertices == 1) std::puts(""); // keeps the draw work observable
    volatile float sink = skeleton.bones().back()->worldX;
    (void)sink;
    return {std::chrono::duration<double, std::nano>(end - start).count() / TimedFrames,
            static_cast<double>(allocations) / TimedFrames};
}

// A fixed workload (no library calls): ns per 1000 steps of a small float recurrence.
double workloadNs() {
    float a = 1.0001f, b = 0.5f, c = 0.25f, d = 0.75f;
    constexpr int Steps = 2000000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Steps; ++i) {
        float na = a * d - b * c + 0.001f, nb = a * c + b * d - 0.002f;
        c = c * 0.999f + na * 0.001f;
        d = d * 0.999f + nb * 0.001f;
        a = na * 0.9999f;
        b = nb * 0.9999f;
    }
    const auto end = std::chrono::steady_clock::now();
    volatile float sink = a + b + c + d;
    (void)sink;
    return std::chrono::duration<double, std::nano>(end - start).count() / (Steps / 1000.0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    const char* filter = "";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--filter") && i + 1 < argc) {
            filter = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--filter TEXT]\n", argv[0]);
            return 2;
        }
    }

    struct Row {
        const Case* c;
        Loaded loaded;
        std::vector<double> pose, draw, poseAllocations, drawAllocations;
    };
    std::vector<std::unique_ptr<Row>> rows;
    for (const Case& c : Cases) {
        if (!std::strstr(c.name, filter)) continue;
        auto row = std::make_unique<Row>();
        row->c = &c;
        if (!load(c, row->loaded)) return 1;
        rows.push_back(std::move(row));
    }
    // Rounds interleave the cases, so a slow spell of the machine spreads over all of them.
    std::vector<double> workload;
    for (int r = 0; r < rounds; ++r) {
        workload.push_back(workloadNs());
        for (auto& row : rows) {
            Run pose = frames(*row->c, row->loaded, false);
            Run draw = frames(*row->c, row->loaded, true);
            row->pose.push_back(pose.ns);
            row->poseAllocations.push_back(pose.allocations);
            row->draw.push_back(draw.ns);
            row->drawAllocations.push_back(draw.allocations);
        }
    }

    const double unit = median(workload);
    std::printf("Skeleton frames: median of %d rounds of %d frames; fixed workload %.0f ns (machine speed)\n\n", rounds,
                TimedFrames, unit);
    std::printf("| case | pose ns/frame | allocs/frame | reference ns | ratio | pose+draw ns/frame | allocs/frame |"
                " pose, workloads | pose+draw, workloads |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (auto& row : rows) {
        const double pose = median(row->pose), draw = median(row->draw);
        char reference[32] = "-", ratio[32] = "-";
        if (row->c->referenceNs > 0) {
            std::snprintf(reference, sizeof reference, "%.0f", row->c->referenceNs);
            std::snprintf(ratio, sizeof ratio, "%.2f", pose / row->c->referenceNs);
        }
        std::printf("| %s | %.0f | %.2f | %s | %s | %.0f | %.2f | %.2f | %.2f |\n", row->c->name, pose,
                    median(row->poseAllocations), reference, ratio, draw, median(row->drawAllocations), pose / unit,
                    draw / unit);
    }
    return 0;
}
