// Hours of play in one process: the automated player plays level after level from the level map (by
// default 50), headless and drawing nothing, and the resident memory is read after every level. The
// run passes when the last level ends within 10 % of the memory after the first.
//
//   build-release/bin/bench_long_play [LEVELS] [DATA_DIR]
#include "game/app/LumaroEntry.h"
#include "host/Autoplayer.h"
#include "host/HostOptions.h"
#include "host/HostRun.h"

#include "engine/director/Application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Resident and peak resident memory of this process in KiB, from /proc.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace lumaro_host;
    const int levels = argc > 1 ? std::atoi(argv[1]) : 50;
    std::string dataDir = argc > 2 ? argv[2] : "";
    if (dataDir.empty()) {
        char pattern[] = "/tmp/lumaro-long-play-XXXXXX";
        dataDir = mkdtemp(pattern) ? pattern : "/tmp/lumaro-long-play";
    }
    const char* args[] = {"lumaro", "--headless", "--autoplay", "--frames", "100000000", "--data-dir", dataDir.c_str()};
    HostOptionsResult parsed = parseHostOptions(static_cast<int>(std::size(args)), const_cast<char**>(args));
    if (!parsed.options) {
        std::fprintf(stderr, "long_play: %s\n", parsed.error.c_str());
        return 2;
    }
    auto player = std::make_unique<Autoplayer>(1);
    int played = 0;
    long firstKiB = 0, lastKiB = 0;
    bool failed = false;
    FrameDriver driver;
    driver.onFrame = [&](long frame, stage::View& view) {
        if (player->step(frame, view)) return true;
        player->finish();
        if (player->gaveUp()) {
            std::fprintf(stderr, "long_play: the player gave up in level %d\n", played + 1);
            failed = true;
            return false;
        }
        ++played;
        lastKiB = statusKiB("VmRSS");
        if (played == 1) firstKiB = lastKiB;
        std::printf("level %2d (chose %2d) at frame %8ld: resident %6.1f MiB, peak %6.1f MiB\n", played,
                    player->chosenLevel(), frame, lastKiB / 1024.0, statusKiB("VmHWM") / 1024.0);
        std::fflush(stdout);
        if (played >= levels) return false;
        player = std::make_unique<Autoplayer>(static_cast<uint64_t>(played + 1));
        return player->step(frame, view);
    };
    driver.onEnd = [&] { player->finish(); };
    HostRunReport r = runHost(
        *parsed.options, [] { return std::unique_ptr<stage::Application>(lumaroCreateApplication()); }, driver);
    if (argc <= 2) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    if (failed || r.exitCode != 0 || played < levels) {
        std::fprintf(stderr, "long_play: %d of %d levels played (exit %d)\n", played, levels, r.exitCode);
        return 1;
    }
    const double growth = firstKiB > 0 ? 100.0 * (lastKiB - firstKiB) / firstKiB : 0;
    std::printf("long_play: %d levels, resident %.1f MiB after the first and %.1f MiB after the last (%+.1f %%): %s\n",
                played, firstKiB / 1024.0, lastKiB / 1024.0, growth, growth <= 10 ? "flat" : "GROWS");
    return growth <= 10 ? 0 : 1;
}
