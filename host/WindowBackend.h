#pragma once

#include "backend/sdl/SdlClock.h"
#include "host/HostBackend.h"

#include <memory>
#include <string>

namespace stage {
struct GLContextAttrs;
class SdlRenderer;
class SdlWindow;
} // namespace stage

namespace lumaro_host {

/// A desktop window: SDL's renderer for it, real (clamped) time, real sound, mouse, touch and keys.
/// It opens where it was at the end of the last run (`stateFile`), else at the largest 16:9 size the
/// desktop's usable area holds, and writes its place back when it closes. Losing the keyboard focus
/// counts as the background unless `pauseOnFocusLoss` is off.
class WindowBackend : public HostBackend {
  public:
    struct Settings {
        int width = 0, height = 0; ///< a fixed client size; 0: the saved or the largest fitting one
        bool fullscreen = false;
        bool pauseOnFocusLoss = true;
        std::string stateFile; ///< where the window's place is kept; empty: nowhere
        std::string iconFile;  ///< PNG; empty: none
    };
    /// Null with `*error` set when there is no display or no renderer for the window.
    [[nodiscard]] static std::unique_ptr<WindowBackend> create(const Settings& settings,
                                                               const stage::GLContextAttrs& surface,
                                                               std::string* error);
    ~WindowBackend() override;

    const char* name() const override { return "window"; }
    stage::Size frameSize() const override;
    stage::Renderer& renderer() override;
    stage::Clock& clock() override { return clock_; }
    std::unique_ptr<stage::AudioDevice> createAudioDevice() override;
    bool pumpInput(stage::View& view, const HostEvents& events) override;
    void setDrawing(bool) override {}
    bool saveScreenshot(const std::string& path) override;

  private:
    WindowBackend(const Settings& settings, std::unique_ptr<stage::SdlWindow> window,
                  std::unique_ptr<stage::SdlRenderer> renderer);
    void updateBackground(const HostEvents& events);

    Settings settings_;
    std::unique_ptr<stage::SdlWindow> window_;
    std::unique_ptr<stage::SdlRenderer> renderer_;
    stage::SdlClock clock_;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool background_ = false;
    int resizeSettle_ = 0; ///< frames left before a new size counts as settled
};

} // namespace lumaro_host
