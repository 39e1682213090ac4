#pragma once

#include <functional>
#include <memory>
#include <string>

namespace stage {
class Application;
}

namespace lumaro_host {

struct HostOptions;

/// What a run did, for the closing line and for tests.
struct HostRunReport {
    int exitCode = 0;
    long frames = 0;
    int screenshots = 0;
    int touches = 0;
    std::string backend;
    std::string application; ///< "game" or "demo"
};

/// Makes the game's application (null when it cannot).
using ApplicationFactory = std::function<std::unique_ptr<stage::Application>()>;

/// One whole run of `game` (or of the demo, without a game or with `--demo`): content folder, settings folder, seeds, host bridge, backend, view and renderer
/// in the director, the application's frame loop with scripted touches and screenshots, and an
/// orderly shutdown. Exit codes: 0 done, 1 the run failed (content check problems, no window, the
/// application did not start), 2 bad input (a missing folder or touch script).
HostRunReport runHost(const HostOptions& options, const ApplicationFactory& game = {});

/// The content pack of the build tree.
std::string defaultContentDir();

} // namespace lumaro_host
