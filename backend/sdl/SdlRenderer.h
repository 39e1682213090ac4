#pragma once

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace stage {

/// The SDL2 renderer: triangles through SDL_RenderGeometry with linear filtering, either into a
/// window or into an offscreen RGBA picture through SDL's software renderer (no display needed).
///
/// Blending: where the SDL renderer takes custom blend modes (the GPU renderers), textures are
/// kept premultiplied and every mode is a custom factor pair. The software renderer has only the
/// built-in modes, so there textures are kept straight; normal and additive are native, multiply
/// and screen are drawn into a scratch target and composited exactly on the CPU (offscreen only;
/// a software window falls back to SDL's multiply and additive). The grey look uses a grey twin
/// of the texture, made on first use. Textures stay valid after the renderer is gone (they then
/// draw nothing).
class SdlRenderer : public Renderer {
  public:
    /// Draws into `window` (not owned). Returns null and logs SDL's reason on failure.
    [[nodiscard]] static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// Draws into a `width` × `height` pixel picture. Returns null and logs on failure.
    [[nodiscard]] static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    RefPtr<Texture> createTextureFromFile(const std::string& fullPath) override;
    RefPtr<Texture> createTextureFromPixels(int width, int height, const uint8_t* rgba, bool premultiplied,
                                            const std::string& name) override;
    void beginFrame(Size designSize, Size pixelSize, Color4F clear) override;
    void draw(const DrawCommand& command) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    /// The last drawn frame, straight alpha, top row first.
    Image readPixels();
    /// Writes the last frame as a PNG; logs the path and reason on failure.
    bool saveScreenshot(const std::string& path);

    /// Off: frames are laid out and counted but no pixel is drawn, for headless runs that only keep
    /// some frames' pictures. The last frame drawn while on is what `readPixels` returns. Default on.
    void setRasterizing(bool on);
    bool isRasterizing() const;

    bool isOffscreen() const;
    /// Whether textures are kept premultiplied (custom blend modes available).
    bool usesPremultipliedPipeline() const;
    /// Draw calls and triangles of the current or last frame.
    int getDrawCalls() const;
    int getTriangles() const;

    struct Impl;

  private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace stage
