/*
 * Runs the game in a desktop window, from choosing its placement to storing it again. create()
 * loads the saved placement, opens the window with a callback that picks the size, then makes the
 * renderer; a failure to open or to make the renderer returns null. pumpInput() boils window
 * events down to two host events: a change of background state and a settled new size. The
 * destructor writes the placement back.
 */
#include "host/WindowBackend.h"

#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/director/View.h"
#include "host/WindowState.h"

namespace lumaro_host {

namespace {
// A window dragged to a new size sends many sizes; the game lays itself out once it rests.
constexpr int RESIZE_SETTLE_FRAMES = 12;
} // namespace

std::unique_ptr<WindowBackend> WindowBackend::create(const Settings& s, const stage::GLContextAttrs& surface,
                                                     std::string* error) {
    std::optional<stage::WindowPlacement> saved;
    // A fixed size leaves `saved` empty, so the stored size and fullscreen flag play no part in
    // such a run.
    if (!s.stateFile.empty() && s.width == 0) {
        std::string damaged;
        saved = loadWindowState(s.stateFile, &damaged);
        if (!damaged.empty()) stage::logWarning("window: %s; opening at the default size", damaged.c_str());
    }
    auto choose = [&](const stage::DesktopRect& usable, const stage::WindowBorders& borders) {
        stage::WindowPlacement p;
        if (s.width > 0) {
            p.width = s.width;
            p.height = s.height;
        } else if (saved && placementFits(*saved, usable)) {
            p = *saved;
        } else {
            p = largestWindow(usable, borders);
        }
        // The saved fullscreen flag holds even when the saved placement did not fit: the size then
        // comes from largestWindow(), the flag from the file.
        p.fullscreen = s.fullscreen || (saved && s.width == 0 && saved->fullscreen);
        return p;
    };
    auto window = stage::SdlWindow::open("Lumaro", choose, surface, error);
    if (!window) {
        if (error) *error += "; run with --headless to play without a window";
        return nullptr;
    }
    if (!s.iconFile.empty()) window->setIcon(s.iconFile);
    auto r = stage::SdlRenderer::createForWindow(window->handle(), true);
    if (!r) {
        if (error) *error = "cannot make a renderer for the window";
        return nullptr;
    }
    return std::unique_ptr<WindowBackend>(new WindowBackend(s, std::move(window), std::move(r)));
}

WindowBackend::WindowBackend(const Settings& settings, std::unique_ptr<stage::SdlWindow> window,
                             std::unique_ptr<stage::SdlRenderer> renderer)
    : settings_(settings), window_(std::move(window)), renderer_(std::move(renderer)) {}

WindowBackend::~WindowBackend() {
    if (!settings_.stateFile.empty()) {
        std::string error;
        // The placement has to be read while the window exists; a failed save is only logged and
        // the shutdown goes on.
        if (!saveWindowState(settings_.stateFile, window_->placement(), &error))
            stage::logWarning("window: %s", error.c_str());
    }
    renderer_.reset(); // before the window it draws into
}

stage::Size WindowBackend::frameSize() const {
    return {static_cast<float>(window_->width()), static_cast<float>(window_->height())};
}

stage::Renderer& WindowBackend::renderer() { return *renderer_; }

std::unique_ptr<stage::AudioDevice> WindowBackend::createAudioDevice() {
    return std::make_unique<stage::SdlAudioDevice>();
}

void WindowBackend::updateBackground(const HostEvents& events) {
    // Two causes share one state, and only its changes are reported. With pauseOnFocusLoss,
    // minimising a window that also loses focus sends one onBackground(true); false follows only
    // once it is both restored and focused.
    const bool away = minimised_ || (unfocused_ && settings_.pauseOnFocusLoss);
    if (away == background_) return;
    background_ = away;
    if (events.onBackground) events.onBackground(away);
}

bool WindowBackend::pumpInput(stage::View& view, const HostEvents& events) {
    stage::WindowEvents w;
    w.onBackground = [&](bool entering) {
        minimised_ = entering;
        updateBackground(events);
    };
    w.onFocus = [&](bool focused) {
        unfocused_ = !focused;
        updateBackground(events);
    };
    w.onResized = [&](int, int) { resizeSettle_ = RESIZE_SETTLE_FRAMES; };
    const bool open = window_->pumpEvents(view, w);
    // The call that sees a resize already counts: 12 drops to 11 at once and reaches 0 eleven
    // calls later, unless another resize sets it back to 12.
    if (resizeSettle_ > 0 && --resizeSettle_ == 0 && events.onResized) events.onResized(view.getFrameSize());
    return open;
}

bool WindowBackend::saveScreenshot(const std::string& path) { return renderer_->saveScreenshot(path); }

} // namespace lumaro_host
