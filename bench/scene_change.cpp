// Start-up and scene changes as a player sees them: the automated player plays one level from the
// home screen with every frame drawn at 1920 × 1080 through the software renderer, and the wall time
// is read
//  - from the start of the program to the end of the first drawn frame of the home scene, and
//  - for every scene change, the two frames up to the end of the first frame drawn with the new scene in
//    the tree: a timer builds the new scene in the first of them, a tap in the second (which then also
//    enters it, so the figure holds one ordinary frame more than the change costs); and the slowest
//    single frame until the fade is over (where the new scene first shows and loads what it draws lazily).
//
//   build-release/bin/bench_scene_change [DATA_DIR]   (a data folder whose settings choose the level)
#include "game/app/LumaroEntry.h"
#include "game/data/GameSharedData.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/menus/SelectLevelScene.h"
#include "game/scene/GameScene.h"
#include "host/Autoplayer.h"
#include "host/HostOptions.h"
#include "host/HostRun.h"

#include "backend/sdl/SdlRenderer.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/services/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// What the scene shows, by its layer.
std::string kindOf(stage::Scene* scene) {
    if (auto* fade = dynamic_cast<stage::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene) return "none";
    for (stage::Node* child : scene->getChildren()) {
        if (dynamic_cast<HomeScene*>(child)) return "home";
        if (dynamic_cast<SelectBuildingScene*>(child)) return "building select";
        if (dynamic_cast<SelectLevelScene*>(child)) return "level map";
        if (dynamic_cast<GameScene*>(child)) {
            const char* kinds[] = {"hospital", "kitchen", "playground", "toilet"};
            const int k = GameSharedData::getInstance()->sceneType;
            return k >= 0 && k < 4 ? kinds[k] : "play scene";
        }
    }
    return "other";
}

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point programStart = Clock::now();
    using namespace lumaro_host;
    std::string dataDir = argc > 1 ? argv[1] : "";
    const bool ownData = dataDir.empty();
    if (ownData) {
        char pattern[] = "/tmp/lumaro-scene-change-XXXXXX";
        dataDir = mkdtemp(pattern) ? pattern : "/tmp/lumaro-scene-change";
    }
    const char* args[] = {"lumaro", "--headless", "--autoplay", "--frames", "40000", "--data-dir", dataDir.c_str()};
    HostOptionsResult parsed = parseHostOptions(static_cast<int>(std::size(args)), const_cast<char**>(args));
    if (!parsed.options) return 2;
    Autoplayer player(1);
    stage::Scene* shown = nullptr;
    std::string shownKind;
    Clock::time_point frameStart{};
    double previousMs = 0, worstMs = 0, startupMs = -1;
    // The change being watched until its fade ends: its line, and the slowest frame so far.
    std::string pending;
    double slowestFrameMs = 0, worstFrameMs = 0;
    long frames = 0;
    int changes = 0;
    FrameDriver driver;
    driver.onFrame = [&](long frame, stage::View& view) {
        // The frame before this one has ended; draw every frame.
        const Clock::time_point now = Clock::now();
        if (frame > 0) {
            const double lastMs = msBetween(frameStart, now);
            stage::Scene* running = stage::Director::getInstance()->getRunningScene();
            if (startupMs < 0) {
                startupMs = msBetween(programStart, now);
                std::printf("start-up to the first drawn home frame: %.1f ms (the frame itself %.1f ms)\n", startupMs,
                            lastMs);
            }
            if (!pending.empty()) {
                slowestFrameMs = std::max(slowestFrameMs, lastMs);
                if (!dynamic_cast<stage::TransitionFade*>(running)) {
                    std::printf("%s, slowest frame of the fade %5.1f ms\n", pending.c_str(), slowestFrameMs);
                    worstFrameMs = std::max(worstFrameMs, slowestFrameMs);
                    pending.clear();
                }
            }
            if (running != shown) {
                const std::string kind = kindOf(running);
                if (shown && kind != shownKind) {
                    const double ms = previousMs + lastMs;
                    char line[160];
                    std::snprintf(line, sizeof line, "%-16s -> %-16s %6.1f ms (%5.1f + %5.1f)", shownKind.c_str(),
                                  kind.c_str(), ms, previousMs, lastMs);
                    if (!pending.empty()) std::printf("%s\n", pending.c_str());
                    pending = line;
                    slowestFrameMs = 0;
                    worstMs = std::max(worstMs, ms);
                    ++changes;
                }
                shown = running;
                shownKind = kind;
            }
            previousMs = lastMs;
        }
        frameStart = Clock::now();
        if (auto* r = dynamic_cast<stage::SdlRenderer*>(stage::TextureCache::getInstance()->getRenderer()))
            r->setRasterizing(true);
        ++frames;
        return player.step(frame, view);
    };
    driver.onEnd = [&] { player.finish(); };
    HostRunReport r = runHost(
        *parsed.options, [] { return std::unique_ptr<stage::Application>(lumaroCreateApplication()); }, driver);
    if (ownData) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    if (!pending.empty()) std::printf("%s\n", pending.c_str());
    std::printf(
        "scene_change: %d scene changes over %ld drawn frames, the slowest %.1f ms, the slowest frame of a fade "
        "%.1f ms; level %s\n",
        changes, frames, worstMs, worstFrameMs, player.levelDone() ? "completed" : "NOT completed");
    return r.exitCode == 0 && player.levelDone() && startupMs < 150 && worstMs < 100 && worstFrameMs < 100 ? 0 : 1;
}
