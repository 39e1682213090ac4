#include "host/HostBackend.h"

#include "backend/headless/FixedStepClock.h"
#include "backend/headless/HeadlessAudioDevice.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlClock.h"
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlWindow.h"
#include "host/HostOptions.h"

namespace lumaro_host {
namespace {

class HeadlessBackend : public HostBackend {
public:
    explicit HeadlessBackend(std::unique_ptr<stage::SdlRenderer> r) : renderer_(std::move(r)) {}
    const char* name() const override { return "headless"; }
    stage::Renderer& renderer() override { return *renderer_; }
    stage::Clock& clock() override { return clock_; }
    std::unique_ptr<stage::AudioDevice> createAudioDevice() override {
        return std::make_unique<stage::HeadlessAudioDevice>();
    }
    bool pumpInput(stage::View&, const std::function<void(bool)>&) override { return true; }
    void setDrawing(bool on) override { renderer_->setRasterizing(on); }
    bool saveScreenshot(const std::string& path) override { return renderer_->saveScreenshot(path); }

private:
    std::unique_ptr<stage::SdlRenderer> renderer_;
    stage::FixedStepClock clock_;
};

class WindowBackend : public HostBackend {
public:
    WindowBackend(std::unique_ptr<stage::SdlWindow> w, std::unique_ptr<stage::SdlRenderer> r)
        : window_(std::move(w)), renderer_(std::move(r)) {}
    ~WindowBackend() override { renderer_.reset(); } // before the window it draws into
    const char* name() const override { return "window"; }
    stage::Renderer& renderer() override { return *renderer_; }
    stage::Clock& clock() override { return clock_; }
    std::unique_ptr<stage::AudioDevice> createAudioDevice() override {
        return std::make_unique<stage::SdlAudioDevice>();
    }
    bool pumpInput(stage::View& view, const std::function<void(bool)>& onBackground) override {
        return window_->pumpEvents(view, onBackground);
    }
    void setDrawing(bool) override {}
    bool saveScreenshot(const std::string& path) override { return renderer_->saveScreenshot(path); }

private:
    std::unique_ptr<stage::SdlWindow> window_;
    std::unique_ptr<stage::SdlRenderer> renderer_;
    stage::SdlClock clock_;
};

} // namespace

std::unique_ptr<HostBackend> HostBackend::create(const HostOptions& o, std::string* error) {
    if (o.headless) {
        auto r = stage::SdlRenderer::createOffscreen(o.windowWidth, o.windowHeight);
        if (!r) {
            if (error) *error = "cannot make the offscreen renderer";
            return nullptr;
        }
        return std::make_unique<HeadlessBackend>(std::move(r));
    }
    auto window = stage::SdlWindow::open("Lumaro", o.windowWidth, o.windowHeight, error);
    if (!window) {
        if (error) *error += "; run with --headless where there is no display";
        return nullptr;
    }
    auto r = stage::SdlRenderer::createForWindow(window->handle(), true);
    if (!r) {
        if (error) *error = "cannot make a renderer for the window";
        return nullptr;
    }
    return std::make_unique<WindowBackend>(std::move(window), std::move(r));
}

} // namespace lumaro_host
