#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumaro_host {

/// What the command line asked the desktop host to do.
struct HostOptions {
    bool headless = false;
    std::string resDir;      ///< content folder; empty: the build tree's pack
    std::string dataDir;     ///< settings folder; empty: the platform default
    long frames = -1;        ///< frames to run; < 0: until the window closes (headless default 300)
    std::string screenshot;  ///< PNG written after the last frame
    int screenshotEvery = 0; ///< with `screenshotDir`: a PNG every N frames
    std::string screenshotDir;
    std::string touchScript;
    int windowWidth = 1920; ///< headless frame size; the window's with `windowGiven`
    int windowHeight = 1080;
    bool windowGiven = false; ///< `--window` was given: a window of exactly that size
    bool fullscreen = false;
    bool pauseOnFocusLoss = true; ///< the window losing the keyboard focus pauses the game
    bool verbose = false;         ///< debug log lines on the console too
    bool version = false;
    uint64_t seed = 1;
    bool showHosp = true; ///< what the host answers the game's "showHosp" call
    bool checkContent = false;
    std::string checkDir;  ///< folder to check; empty: the content folder
    bool demo = false;     ///< the built-in demo scene instead of the game
    bool autoplay = false; ///< the automated player drives the touches
    bool calm = false;     ///< calm mode for this run (the saved setting is left as it is)
    bool oneTap = false;   ///< tap-to-place for this run; with `autoplay`, the player only taps and holds
    bool help = false;
};

/// The outcome of parsing: options, or the message to print before the usage.
struct HostOptionsResult {
    std::optional<HostOptions> options;
    std::string error;
};

/// Parses argv[1..argc). Every flag is checked: unknown flags, missing or malformed values and
/// screenshot flags outside headless mode are errors.
HostOptionsResult parseHostOptions(int argc, const char* const argv[]);
HostOptionsResult parseHostOptions(const std::vector<std::string>& args);

/// The usage text, one flag per line.
std::string hostUsage();

} // namespace lumaro_host
