#pragma once

#include <functional>
#include <memory>
#include <string>

namespace stage {
class AudioDevice;
class Clock;
class Renderer;
class View;
} // namespace stage

namespace lumaro_host {

struct HostOptions;

/// The devices one run uses, chosen in one place (`create`): a window with real time and real
/// sound, or headless with an offscreen picture, a fixed 1/60 s step and silent sound that keeps
/// true lengths. What a backend provides is exactly this interface.
class HostBackend {
public:
    /// The window backend, or the headless one for `--headless`. Null with `*error` set when the
    /// window or the renderer cannot be made.
    static std::unique_ptr<HostBackend> create(const HostOptions& options, std::string* error);
    virtual ~HostBackend() = default;

    virtual const char* name() const = 0;
    virtual stage::Renderer& renderer() = 0;
    virtual stage::Clock& clock() = 0;
    /// A fresh sound output for the audio engine.
    virtual std::unique_ptr<stage::AudioDevice> createAudioDevice() = 0;
    /// Delivers the device's pending input to `view`. False once the user closed the window.
    /// `onBackground(true/false)` reports the window going to / coming back from the background.
    virtual bool pumpInput(stage::View& view, const std::function<void(bool)>& onBackground) = 0;
    /// Whether the coming frames are drawn into pixels. A headless run turns it off for frames whose
    /// picture nobody keeps; a window always draws.
    virtual void setDrawing(bool on) = 0;
    /// Writes the last drawn frame as PNG. False (and logged) when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

} // namespace lumaro_host
