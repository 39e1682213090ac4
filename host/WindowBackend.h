#pragma once

#include "backend/sdl/SdlClock.h"
#include "host/HostBackend.h"

#include <memory>

namespace stage {
class SdlRenderer;
class SdlWindow;
} // namespace stage

namespace lumaro_host {

/// A desktop window: SDL's renderer for it, real (clamped) time, real sound, mouse and touch input.
class WindowBackend : public HostBackend {
public:
    /// Null with `*error` set when there is no display or no renderer for the window.
    static std::unique_ptr<WindowBackend> create(int width, int height, std::string* error);
    ~WindowBackend() override;

    const char* name() const override { return "window"; }
    stage::Renderer& renderer() override;
    stage::Clock& clock() override { return clock_; }
    std::unique_ptr<stage::AudioDevice> createAudioDevice() override;
    bool pumpInput(stage::View& view, const std::function<void(bool)>& onBackground) override;
    void setDrawing(bool) override {}
    bool saveScreenshot(const std::string& path) override;

private:
    WindowBackend(std::unique_ptr<stage::SdlWindow> window, std::unique_ptr<stage::SdlRenderer> renderer);
    std::unique_ptr<stage::SdlWindow> window_;
    std::unique_ptr<stage::SdlRenderer> renderer_;
    stage::SdlClock clock_;
};

} // namespace lumaro_host
