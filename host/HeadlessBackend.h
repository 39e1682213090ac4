#pragma once

#include "backend/headless/FixedStepClock.h"
#include "host/HostBackend.h"

#include <memory>

namespace stage {
class SdlRenderer;
}

namespace lumaro_host {

/// No window: frames are drawn into an offscreen picture, time advances 1/60 s per frame, sound is
/// silent but keeps its true lengths.
class HeadlessBackend : public HostBackend {
  public:
    /// Null (logged by the renderer) when the offscreen picture cannot be made.
    [[nodiscard]] static std::unique_ptr<HeadlessBackend> create(int width, int height);
    ~HeadlessBackend() override;

    const char* name() const override { return "headless"; }
    stage::Renderer& renderer() override;
    stage::Clock& clock() override { return clock_; }
    std::unique_ptr<stage::AudioDevice> createAudioDevice() override;
    stage::Size frameSize() const override { return size_; }
    bool pumpInput(stage::View&, const HostEvents&) override { return true; }
    void setDrawing(bool on) override;
    bool saveScreenshot(const std::string& path) override;

  private:
    HeadlessBackend(std::unique_ptr<stage::SdlRenderer> renderer, stage::Size size);
    std::unique_ptr<stage::SdlRenderer> renderer_;
    stage::FixedStepClock clock_;
    stage::Size size_;
};

} // namespace lumaro_host
