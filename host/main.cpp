#include "engine/base/Log.h"
#include "host/HostOptions.h"
#include "host/TouchScript.h"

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
    if (!o.touchScript.empty()) {
        std::string error;
        if (!TouchScript::load(o.touchScript, &error)) {
            std::fprintf(stderr, "lumaro: %s\n", error.c_str());
            return 2;
        }
    }
    stage::log("lumaro: flags read (%s, %dx%d); the frame loop is not built yet, nothing ran",
               o.headless ? "headless" : "window", o.windowWidth, o.windowHeight);
    return 0;
}
