#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace stage {

/// A picture a renderer can draw. Made only by a `Renderer`; backends subclass it to hold their
/// device handle. Sizes are in pixels; a texture of the game is drawn at one point per pixel.
class Texture : public Ref {
  public:
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    /// The full path it was loaded from, or the name it was made under.
    const std::string& getPath() const { return path_; }

  protected:
    Texture(int width, int height, bool premultiplied, std::string path)
        : width_(width), height_(height), premultiplied_(premultiplied), path_(std::move(path)) {}

  private:
    int width_;
    int height_;
    bool premultiplied_;
    std::string path_;
};

} // namespace stage
