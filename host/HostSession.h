#pragma once

#include "backend/sdl/SdlTextRasterizer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {
class Application;
}

namespace lumaro_host {

class HostBackend;
struct HostOptions;

/// The global services of one run, owned in one place: resource root, settings folder, seeds, host
/// bridge, the backend's devices, text rasteriser, texture renderer, audio device, the director's view
/// and renderer, and the application. Everything installed is undone in reverse order when the session
/// ends, also when it ends by an exception.
class HostSession {
  public:
    /// Asks `app` once for its surface attributes (before any view exists), opens the backend with
    /// them and installs the services. Null with `*error` and `*exitCode` set when the backend cannot be
    /// made; nothing stays installed then.
    [[nodiscard]] static std::unique_ptr<HostSession> open(const HostOptions& options, const std::string& resDir,
                                                           std::unique_ptr<stage::Application> app, std::string* error,
                                                           int* exitCode);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    HostBackend& backend() { return *backend_; }
    stage::Application& application() { return *app_; }

  private:
    HostSession() = default;
    /// Runs `undo` when the session ends (latest first).
    void onClose(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

    std::vector<std::function<void()>> undo_;
    std::unique_ptr<stage::Application> app_;
    std::unique_ptr<HostBackend> backend_;
    stage::SdlTextRasterizer text_;
};

} // namespace lumaro_host
