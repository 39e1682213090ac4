/*
 * Provides the devices of a run without a window by wrapping an offscreen SDL renderer. `create`
 * makes the renderer first and builds the backend only if that worked, so `renderer_` is never
 * null in the other methods.
 */
#include "host/HeadlessBackend.h"

#include "backend/headless/HeadlessAudioDevice.h"
#include "backend/sdl/SdlRenderer.h"

namespace lumaro_host {

std::unique_ptr<HeadlessBackend> HeadlessBackend::create(int width, int height) {
    auto r = stage::SdlRenderer::createOffscreen(width, height);
    if (!r) return nullptr;
    // The constructor is private, so `std::make_unique` cannot reach it.
    return std::unique_ptr<HeadlessBackend>(
        new HeadlessBackend(std::move(r), {static_cast<float>(width), static_cast<float>(height)}));
}

HeadlessBackend::HeadlessBackend(std::unique_ptr<stage::SdlRenderer> renderer, stage::Size size)
    : renderer_(std::move(renderer)), size_(size) {}
// Defined here because destroying `renderer_` needs the complete `SdlRenderer` type, which the
// header only declares.
HeadlessBackend::~HeadlessBackend() = default;

stage::Renderer& HeadlessBackend::renderer() { return *renderer_; }

std::unique_ptr<stage::AudioDevice> HeadlessBackend::createAudioDevice() {
    return std::make_unique<stage::HeadlessAudioDevice>();
}

void HeadlessBackend::setDrawing(bool on) { renderer_->setRasterizing(on); }

bool HeadlessBackend::saveScreenshot(const std::string& path) { return renderer_->saveScreenshot(path); }

} // namespace lumaro_host
