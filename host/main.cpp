#include "host/HostOptions.h"

#include <cstdio>

#ifdef LUMARO_HOST_RUNS
#include "engine/director/Application.h"
#include "host/HostRun.h"
#ifdef LUMARO_HAS_GAME
#include "game/app/LumaroEntry.h"
#include "host/Autoplayer.h"
#endif
#endif

int main(int argc, char** argv) {
    using namespace lumaro_host;
    HostOptionsResult parsed = parseHostOptions(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "lumaro: %s\n%s", parsed.error.c_str(), hostUsage().c_str());
        return 2;
    }
    const HostOptions& o = *parsed.options;
    if (o.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
#ifdef LUMARO_HOST_RUNS
    ApplicationFactory game;
    FrameDriver driver;
#ifdef LUMARO_HAS_GAME
    game = [] { return std::unique_ptr<stage::Application>(lumaroCreateApplication()); };
    Autoplayer autoplayer(o.seed);
    if (o.autoplay && !o.demo)
        driver = {[&autoplayer](long frame, stage::View& view) { return autoplayer.step(frame, view); },
                  [&autoplayer] { autoplayer.finish(); }};
#else
    if (o.autoplay) {
        std::fprintf(stderr, "lumaro: --autoplay: this build has no game to play\n");
        return 2;
    }
#endif
    HostRunReport r = runHost(o, game, driver);
#ifdef LUMARO_HAS_GAME
    r.touches += static_cast<int>(autoplayer.touches());
    if (o.autoplay && r.exitCode == 0) {
        std::printf("lumaro: autoplay: %s\n", autoplayer.levelDone()  ? "level completed"
                                              : autoplayer.gaveUp() ? "gave up"
                                                                    : "frames ran out");
        if (autoplayer.gaveUp()) r.exitCode = 1;
    }
#endif
    if (r.exitCode == 0 && !o.checkContent)
        std::printf("lumaro: ran the %s for %ld frames (%s, %dx%d, seed %llu): %d touches, %d screenshots\n",
                    r.application.c_str(), r.frames, r.backend.c_str(), o.windowWidth, o.windowHeight,
                    static_cast<unsigned long long>(o.seed), r.touches, r.screenshots);
    return r.exitCode;
#else
    std::printf("lumaro: flags read (%s, %dx%d); this build has no frame loop yet, nothing ran\n",
                o.headless ? "headless" : "window", o.windowWidth, o.windowHeight);
    return 0;
#endif
}
