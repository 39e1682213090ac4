#pragma once

#include "backend/sdl/SdlRenderer.h"
#include "engine/director/Director.h"
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace support {

/// A 1920 × 1080 software picture that the director draws into and the texture cache loads for, so a test
/// can look at a scene. Pictures go to the folder named by an environment variable, else to `fallback`.
class OffscreenShots {
  public:
    /// Makes the renderer and installs it; false (with a test failure) when SDL can't make one.
    bool install() {
        renderer_ = stage::SdlRenderer::createOffscreen(1920, 1080);
        EXPECT_TRUE(renderer_) << "no offscreen renderer";
        if (!renderer_) return false;
        stage::TextureCache::getInstance()->setRenderer(renderer_.get());
        stage::Director::getInstance()->setRenderer(renderer_.get());
        return true;
    }
    /// The director stops drawing into it; call before the fixture tears the scene down.
    void detach() { stage::Director::getInstance()->setRenderer(nullptr); }
    /// Frees the picture; call after the fixture let go of the textures.
    void release() { renderer_.reset(); }

    /// Writes the last drawn frame as `<folder>/<name>.png` and returns its pixels.
    stage::Image save(const char* folderVariable, const std::string& fallback, const std::string& name) {
        const char* dir = std::getenv(folderVariable);
        const std::string folder = dir ? dir : fallback;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(renderer_->saveScreenshot(folder + "/" + name + ".png"));
        return renderer_->readPixels();
    }

    /// The pixels of the last drawn frame.
    stage::Image pixels() const { return renderer_->readPixels(); }

  private:
    std::unique_ptr<stage::SdlRenderer> renderer_;
};

} // namespace support
