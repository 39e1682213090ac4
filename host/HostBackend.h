#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace stage {
class AudioDevice;
class Clock;
struct GLContextAttrs;
class Renderer;
class View;
} // namespace stage

namespace lumaro_host {

struct HostOptions;

/// What a backend reports besides input.
struct HostEvents {
    /// The app goes to the background (true) or comes back (false).
    std::function<void(bool entering)> onBackground;
    /// The frame has a new size in pixels that has stopped changing.
    std::function<void(stage::Size frame)> onResized;
};

/// The devices one run uses, chosen in one place (`create`): a window with real time and real
/// sound, or headless with an offscreen picture, a fixed 1/60 s step and silent sound that keeps
/// true lengths. What a backend provides is exactly this interface.
class HostBackend {
  public:
    /// The window backend, or the headless one for `--headless`, with the surface the application
    /// asked for. Null with `*error` set when the window or the renderer cannot be made.
    /// `*exitCode` is then 2 when there is no display, else 1.
    [[nodiscard]] static std::unique_ptr<HostBackend> create(const HostOptions& options, const std::string& resDir,
                                                             const stage::GLContextAttrs& surface, std::string* error,
                                                             int* exitCode);
    /// The window's icon, inside the content folder.
    static constexpr const char* ICON_FILE = "res/Backgrounds/levelButtonTop.png";
    virtual ~HostBackend() = default;

    virtual const char* name() const = 0;
    virtual stage::Renderer& renderer() = 0;
    virtual stage::Clock& clock() = 0;
    /// A fresh sound output for the audio engine.
    virtual std::unique_ptr<stage::AudioDevice> createAudioDevice() = 0;
    /// The frame size in pixels the view starts with.
    virtual stage::Size frameSize() const = 0;
    /// Delivers the device's pending input to `view`. False once the user asked to close the window.
    virtual bool pumpInput(stage::View& view, const HostEvents& events) = 0;
    /// Whether the coming frames are drawn into pixels. A headless run turns it off for frames whose
    /// picture nobody keeps; a window always draws.
    virtual void setDrawing(bool on) = 0;
    /// Writes the last drawn frame as PNG. False (and logged) when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

} // namespace lumaro_host
