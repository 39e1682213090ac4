/*
 * Runs the game from the command line: the parsed options lead either to printed help or version
 * text or to a run through runHost, optionally driven by an Autoplayer. The exit code is 2 for bad
 * options, 0 for help and version, and otherwise the run's own code, which a failed autoplay turns
 * from 0 into 1. The log filter and the option switches are set before runHost starts.
 */
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "game/app/LumaroEntry.h"
#include "game/data/PlayOptions.h"
#include "host/Autoplayer.h"
#include "host/HostOptions.h"
#include "host/HostRun.h"

#include <cstdio>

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
    if (o.version) {
        std::printf("lumaro %s\n", LUMARO_VERSION);
        return 0;
    }
    // Debug lines are for whoever asks; warnings and errors always show.
    if (!o.verbose)
        stage::setLogSink([previous = stage::setLogSink({})](stage::LogLevel level, const std::string& line) {
            // The inner setLogSink call runs first and hands back the sink installed until then,
            // which this one forwards to.
            if (level != stage::LogLevel::Debug) previous(level, line);
        });
    // On for this run only: what the player saved stays as it is.
    PlayOptions::switchOnForRun(o.oneTap, o.calm);
    ApplicationFactory game = [] { return std::unique_ptr<stage::Application>(lumaroCreateApplication()); };
    FrameDriver driver;
    // Has to outlive runHost, because the driver's lambdas hold it by reference.
    Autoplayer autoplayer(o.seed, 60L * 60 * 5, o.oneTap);
    if (o.autoplay && !o.demo)
        driver = {[&autoplayer](long frame, stage::View& view) { return autoplayer.step(frame, view); },
                  [&autoplayer] { autoplayer.finish(); }};
    HostRunReport r = runHost(o, game, driver);
    r.touches += static_cast<int>(autoplayer.touches());
    if (o.autoplay && r.exitCode == 0) {
        const std::string missing = "missing content: " + autoplayer.missingContent();
        std::printf("lumaro: autoplay: %s\n", !autoplayer.missingContent().empty() ? missing.c_str()
                                              : autoplayer.levelDone()             ? "level completed"
                                              : autoplayer.gaveUp()                ? "gave up"
                                                                                   : "frames ran out");
        // Running out of frames leaves the exit code at 0; giving up or missing content fails the
        // run, which also drops the summary line below.
        if (autoplayer.gaveUp() || !autoplayer.missingContent().empty()) r.exitCode = 1;
    }
    if (r.exitCode == 0 && !o.checkContent)
        std::printf("lumaro: ran the %s for %ld frames (%s, %dx%d, seed %llu): %d touches, %d screenshots\n",
                    r.application.c_str(), r.frames, r.backend.c_str(), r.width, r.height,
                    static_cast<unsigned long long>(o.seed), r.touches, r.screenshots);
    return r.exitCode;
}
