/*
 * Turns the parsed options into either a headless or a window backend. Failure is a null pointer
 * with a message and an exit code, and the code is set to 1 up front, so it means something only
 * when null comes back.
 */
#include "host/HostBackend.h"

#include "host/HeadlessBackend.h"
#include "host/HostOptions.h"
#include "host/WindowBackend.h"
#include "host/WindowState.h"

#include "engine/services/SettingsStore.h"

#include <filesystem>

namespace lumaro_host {

// The one place the backend is chosen.
std::unique_ptr<HostBackend> HostBackend::create(const HostOptions& o, const std::string& resDir,
                                                 const stage::GLContextAttrs& surface, std::string* error,
                                                 int* exitCode) {
    *exitCode = 1;
    if (o.headless) {
        auto b = HeadlessBackend::create(o.windowWidth, o.windowHeight);
        if (!b && error) *error = "cannot make the offscreen renderer";
        return b;
    }
    WindowBackend::Settings s;
    // Without `--window` the size stays unset here, leaving the choice to the window backend.
    if (o.windowGiven) {
        s.width = o.windowWidth;
        s.height = o.windowHeight;
    }
    s.fullscreen = o.fullscreen;
    s.pauseOnFocusLoss = o.pauseOnFocusLoss;
    const std::string dataDir = stage::SettingsStore::getDataDirectory();
    std::error_code ec;
    // The window state is kept only if the data folder already exists; the error code keeps a
    // failed check from throwing.
    if (!dataDir.empty() && std::filesystem::is_directory(dataDir, ec)) s.stateFile = windowStatePath(dataDir);
    s.iconFile = resDir + "/" + ICON_FILE;
    // The start of the window backend's message picks the exit code below, so rewording "no
    // display" there would turn 2 into 1.
    auto b = WindowBackend::create(s, surface, error);
    // No display is the user's setting, not a fault of the program.
    if (!b && error && error->rfind("no display", 0) == 0) *exitCode = 2;
    return b;
}

} // namespace lumaro_host
