#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <string>

namespace stage {

/// A rectangle of a texture that a sprite shows.
///
/// `rect` is in texture pixels with the origin at the top-left of the picture, as atlases and packers
/// give it; its width and height are the region's size as it appears on screen (unrotated). When
/// `rotated` is true the region is stored in the texture turned 90 degrees clockwise, so it covers
/// `rect.size.height` x `rect.size.width` pixels there. `offset` (pixels) moves the trimmed region from
/// the centre of the untrimmed picture, y up; `originalSize` is the untrimmed size in pixels.
///
/// The texture is loaded lazily: a frame made from a path asks TextureCache on the first `getTexture()`,
/// so logic that never draws needs no renderer.
class SpriteFrame : public Ref {
  public:
    /// Frame of a texture file (content name or full path). An empty `originalSize` means `rect.size`.
    static SpriteFrame* create(const std::string& texturePath, const Rect& rect, bool rotated = false,
                               const Vec2& offset = {}, const Size& originalSize = {});
    /// Frame of a texture that already exists (retained).
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false,
                                          const Vec2& offset = {}, const Size& originalSize = {});

    bool init(const std::string& texturePath, Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    const std::string& getTexturePath() const { return texturePath_; }
    /// The texture, loaded through TextureCache on first use; null with no renderer or a failed load.
    Texture* getTexture();
    void setTexture(Texture* texture);
    /// Lets go of a texture the frame loaded from its path itself, so it loads again on the next
    /// `getTexture()`; a texture it was given stays. For caches dropping pictures no one draws.
    void releaseLoadedTexture();

    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

  private:
    std::string texturePath_;
    RefPtr<Texture> texture_;
    bool textureTried_ = false;
    bool textureLoaded_ = false; // texture_ came from TextureCache through texturePath_
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace stage
