/*
 * Works out a 16:9 window size for a desktop and keeps the window's size, position and fullscreen
 * state in a small text file between runs. loadWindowState and saveWindowState share one format,
 * so a key added to the writer must also be added to the reader, which rejects keys it doesn't
 * know. Loading checks only the syntax of the settings; whether a loaded placement suits the
 * current desktop is a separate question for placementFits.
 */
#include "host/WindowState.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace lumaro_host {

using stage::DesktopRect;
using stage::WindowBorders;
using stage::WindowPlacement;

namespace {
constexpr int MIN_WIDTH = 320, MIN_HEIGHT = 180;
} // namespace

WindowPlacement largestWindow(const DesktopRect& usable, const WindowBorders& b) {
    const int w = usable.width - b.left - b.right;
    const int h = usable.height - b.top - b.bottom;
    // Width limited by the width, or by the height at 16:9, whichever is tighter.
    int width = std::min(w, h * 16 / 9);
    // Derived from the width after it was limited, so the pair still fits: 1920 × 1010 gives width
    // 1795 (1010 * 16 / 9) and height 1009.
    int height = width * 9 / 16;
    // The minimum wins over the fit: on a very small desktop the result can be larger than the
    // usable area.
    width = std::max(width, MIN_WIDTH);
    height = std::max(height, MIN_HEIGHT);
    WindowPlacement p;
    p.width = width;
    p.height = height;
    return p;
}

bool placementFits(const WindowPlacement& s, const DesktopRect& u) {
    if (s.width < MIN_WIDTH || s.height < MIN_HEIGHT || s.width > u.width || s.height > u.height) return false;
    // The corner where the title bar starts must be reachable with the mouse.
    return s.x >= u.x && s.y >= u.y && s.x + 100 <= u.x + u.width && s.y + 50 <= u.y + u.height;
}

std::string windowStatePath(const std::string& dataDir) {
    return (dataDir.empty() ? std::string(".") : dataDir) + "/window.txt";
}

std::optional<WindowPlacement> loadWindowState(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    WindowPlacement p;
    p.positioned = true;
    int seen = 0;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, value, extra;
        words >> key >> value;
        int v = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        int* field = key == "x"        ? &p.x
                     : key == "y"      ? &p.y
                     : key == "width"  ? &p.width
                     : key == "height" ? &p.height
                                       : nullptr;
        // from_chars must consume the whole word, so "12px" and "1.5" are refused, as is a number
        // too large for an int.
        const bool number = ec == std::errc() && end == value.data() + value.size() && !value.empty();
        if (words >> extra || !number || (!field && key != "fullscreen") || (key == "fullscreen" && v != 0 && v != 1)) {
            if (error) *error = path + ":" + std::to_string(n) + ": not a window setting: '" + line + "'";
            return std::nullopt;
        }
        if (field) *field = v, ++seen;
        else p.fullscreen = v == 1;
    }
    if (seen != 4) {
        if (error) *error = path + ": x, y, width and height are not all there";
        return std::nullopt;
    }
    return p;
}

bool saveWindowState(const std::string& path, const WindowPlacement& p, std::string* error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "x " << p.x << "\ny " << p.y << "\nwidth " << p.width << "\nheight " << p.height << "\nfullscreen "
            << (p.fullscreen ? 1 : 0) << "\n";
        // Pushes buffered text out now, so that a full disk shows up in the test below and not
        // unnoticed in the destructor.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The stream has been closed by the end of its scope, so the temporary file is complete before
    // it takes the real name.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace lumaro_host
