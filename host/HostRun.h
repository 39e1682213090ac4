#pragma once

#include <functional>
#include <memory>
#include <string>

namespace stage {
class Application;
class View;
} // namespace stage

namespace lumaro_host {

struct HostOptions;

/// What a run did, for the closing line and for tests.
struct HostRunReport {
    int exitCode = 0;
    long frames = 0;
    int screenshots = 0;
    int touches = 0;
    std::string backend;
    int width = 0, height = 0; ///< the frame's size in pixels when the run began
    std::string application;   ///< "game" or "demo"
};

/// Makes the game's application (null when it cannot).
using ApplicationFactory = std::function<std::unique_ptr<stage::Application>()>;

/// Something that plays along with the frame loop, such as the automated player.
struct FrameDriver {
    /// Called once per frame before the frame's input is dispatched, with the number of frames run
    /// so far; it may send touches to the view. Returns false to end the run.
    std::function<bool(long frame, stage::View& view)> onFrame;
    /// Called once after the last frame, while scenes and view still exist: let go of them here.
    std::function<void()> onEnd;
};

/// One whole run of `game` (or of the demo, without a game or with `--demo`): content folder, settings folder, seeds,
/// host bridge, backend, view and renderer in the director, the application's frame loop with scripted touches and
/// screenshots, and an orderly shutdown. Exit codes: 0 done, 1 the run failed (content check problems, no window, the
/// application did not start), 2 bad input (a missing folder or touch script).
/// `driver`, when given, runs each frame before pumped input and scripted touches.
HostRunReport runHost(const HostOptions& options, const ApplicationFactory& game = {}, const FrameDriver& driver = {});

/// The content folder: $LUMARO_CONTENT_DIR, else the installed pack beside the program
/// (<prefix>/share/lumaro for <prefix>/bin/lumaro), else the build tree's pack.
std::string defaultContentDir();

} // namespace lumaro_host
