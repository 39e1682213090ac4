#include "host/WindowBackend.h"

#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlWindow.h"

namespace lumaro_host {

std::unique_ptr<WindowBackend> WindowBackend::create(int width, int height, std::string* error) {
    auto window = stage::SdlWindow::open("Lumaro", width, height, error);
    if (!window) {
        if (error) *error += "; run with --headless where there is no display";
        return nullptr;
    }
    auto r = stage::SdlRenderer::createForWindow(window->handle(), true);
    if (!r) {
        if (error) *error = "cannot make a renderer for the window";
        return nullptr;
    }
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(window), std::move(r)));
}

WindowBackend::WindowBackend(std::unique_ptr<stage::SdlWindow> window, std::unique_ptr<stage::SdlRenderer> renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {}

WindowBackend::~WindowBackend() { renderer_.reset(); } // before the window it draws into

stage::Renderer& WindowBackend::renderer() { return *renderer_; }

std::unique_ptr<stage::AudioDevice> WindowBackend::createAudioDevice() {
    return std::make_unique<stage::SdlAudioDevice>();
}

bool WindowBackend::pumpInput(stage::View& view, const std::function<void(bool)>& onBackground) {
    return window_->pumpEvents(view, onBackground);
}

bool WindowBackend::saveScreenshot(const std::string& path) { return renderer_->saveScreenshot(path); }

} // namespace lumaro_host
