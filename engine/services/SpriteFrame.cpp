/*
 * Makes frames from a path or from a ready texture, and fetches the picture of a path frame only
 * when getTexture is called. textureTried_ stops repeated loads, while textureLoaded_ marks a
 * picture the frame fetched itself, the only kind releaseLoadedTexture gives up.
 */
#include "engine/services/SpriteFrame.h"

#include "engine/services/TextureCache.h"

namespace stage {

SpriteFrame* SpriteFrame::create(const std::string& texturePath, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createWithInit<SpriteFrame>(texturePath, nullptr, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    return createWithInit<SpriteFrame>(texture->getPath(), texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(const std::string& texturePath, Texture* texture, const Rect& rect, bool rotated,
                       const Vec2& offset, const Size& originalSize) {
    texturePath_ = texturePath;
    texture_ = texture;
    textureTried_ = texture != nullptr;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // Both sides must be positive: 50x0 counts as not given and the rectangle's size is used.
    originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

Texture* SpriteFrame::getTexture() {
    // Try again while there is no renderer, so frames made before the window opens still find their picture.
    if (!texture_ && (!textureTried_ || !TextureCache::getInstance()->getRenderer())) {
        texture_ = TextureCache::getInstance()->addImage(texturePath_);
        // Only an attempt made with a renderer counts, so a failed load isn't repeated by this
        // frame until its state is reset.
        textureTried_ = TextureCache::getInstance()->getRenderer() != nullptr;
        textureLoaded_ = texture_ != nullptr;
    }
    return texture_.get();
}

void SpriteFrame::setTexture(Texture* texture) {
    texture_ = texture;
    textureLoaded_ = false;
    // Passing null arms the lazy load again, from the path the frame still has.
    textureTried_ = texture != nullptr;
    if (texture) texturePath_ = texture->getPath();
}

void SpriteFrame::releaseLoadedTexture() {
    if (!textureLoaded_) return;
    texture_.reset();
    textureTried_ = false;
    textureLoaded_ = false;
}

} // namespace stage
