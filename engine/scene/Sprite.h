#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace stage {

class SpriteFrame;
class Texture;

/// A textured quad: a whole texture, a rectangle of one, or a sprite frame (atlas regions that are
/// rotated or trimmed included). One point is one texture pixel. The content size is the untrimmed
/// size; the anchor defaults to the middle. Colour and displayed opacity tint the pixels.
///
/// A picture that cannot be loaded leaves an empty sprite (size 0, draws nothing) and a logged error,
/// so a missing file never stops the game.
class Sprite : public Node {
  public:
    /// An empty sprite.
    static Sprite* create();
    /// The picture file (content name or full path) through the texture cache.
    static Sprite* create(const std::string& filename);
    /// `rect` in texture pixels, top-left origin; an empty rect means the whole texture.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect = Rect::ZERO, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame of the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows the whole of `texture` (null: nothing); the content size follows it.
    void setTexture(Texture* texture);
    /// Shows a picture file; logs and shows nothing when it cannot be loaded.
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return texture_.get(); }
    /// Shows `rect` of the current texture (pixels, top-left origin; `rotated`: stored turned 90°
    /// clockwise). `untrimmedSize` becomes the content size (empty: the rect's size).
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size::ZERO);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    /// Shows a sprite frame (retained); null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows a frame of the sprite-frame cache; logs and keeps the current picture when missing.
    void setSpriteFrame(const std::string& name);
    /// The frame shown, or null when the sprite was made from a texture or file.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The frame-animation hook: shows `frame` when it is a SpriteFrame.
    void setAnimationFrame(Ref* frame, int index) override;

    /// Mirrors the picture inside its content box (trim offsets mirror too). Default false.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// The four corners in node space (bottom-left, bottom-right, top-right, top-left) with their
    /// texture coordinates; colours are white. For tests and for nodes that draw sprites' geometry.
    const Vertex* getQuad();

  protected:
    Sprite();
    template <class T, class... A> friend T* createWithInit(A&&...);
    void updateQuad();

  private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    bool flippedX_ = false, flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
    Vertex quad_[4];
    bool quadDirty_ = true;
};

} // namespace stage
