#pragma once

#include "backend/sdl/SdlWindow.h"

#include <optional>
#include <string>

namespace lumaro_host {

/// The largest 16:9 client area whose window (client plus `borders`) fits in `usable`, never smaller
/// than 320 × 180. Sizes are whole pixels; the aspect is kept to within a pixel.
stage::WindowPlacement largestWindow(const stage::DesktopRect& usable, const stage::WindowBorders& borders);

/// Whether a saved placement still makes sense on `usable`: its size fits and at least its top-left
/// corner region (where the title bar is) lies on it.
bool placementFits(const stage::WindowPlacement& saved, const stage::DesktopRect& usable);

/// The window's size, position and fullscreen state between runs: a few "key value" lines in
/// "<dataDir>/window.txt". Loading a missing file gives nullopt quietly; a damaged one gives nullopt
/// with `*error` naming the file and line.
[[nodiscard]] std::optional<stage::WindowPlacement> loadWindowState(const std::string& path, std::string* error);
/// Writes the file atomically (temporary file, then rename). False with `*error` set when it cannot.
[[nodiscard]] bool saveWindowState(const std::string& path, const stage::WindowPlacement& placement,
                                   std::string* error);
/// "<dataDir>/window.txt".
std::string windowStatePath(const std::string& dataDir);

} // namespace lumaro_host
