/*
 * Turns a texture, a rectangle of one or a sprite frame into four vertices and submits them as two
 * triangles. The setters record the source, rectangle, trim offset and content size, then mark the
 * quad dirty. The corners are worked out only when `getQuad` is next called, which `draw` does
 * once there is something to show. Flips change only the quad, not the content size.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/TriangleBatch.h"
#include "engine/services/SpriteFrame.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <utility>

namespace stage {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = create();
    if (s) s->setTexture(filename);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture, rect, rotated);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s && frame) s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(name);
    return s;
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& filename) {
    setTexture(filename);
    return true;
}

// Selects the whole texture first and then narrows it, so an empty rect keeps the whole picture. A
// null texture leaves the sprite empty and still returns true.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    setTexture(texture);
    if (texture && rect.size.width > 0 && rect.size.height > 0) setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::setTexture(Texture* texture) {
    // Dropping the frame matters for `draw`, which would otherwise fetch the old frame's texture
    // again whenever `texture_` is null.
    frame_.reset();
    texture_ = texture;
    offset_ = Vec2::ZERO;
    rotated_ = false;
    rect_ = texture ? Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height) : Rect::ZERO;
    setContentSize(rect_.size);
    quadDirty_ = true;
}

void Sprite::setTexture(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    // Without a renderer in the cache a missing texture is not reported; the sprite is just left
    // empty.
    if (!t && TextureCache::getInstance()->getRenderer())
        logError("Sprite: cannot show %s (missing or unreadable picture)", filename.c_str());
    setTexture(t);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // With no offset, a rect smaller than the untrimmed size sits centred: 20x10 in a 30x30 box
    // starts at (5, 10).
    offset_ = Vec2::ZERO;
    setContentSize(untrimmedSize.width > 0 && untrimmedSize.height > 0 ? untrimmedSize : rect.size);
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Holds the frame for the whole call, so replacing the sprite's own references cannot free it
    // before its fields are read.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    frame_ = frame;
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    Size original = frame->getOriginalSize();
    setContentSize(original.width > 0 && original.height > 0 ? original : rect_.size);
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (f) setSpriteFrame(f);
}

void Sprite::setAnimationFrame(Ref* frame, int) {
    if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setSpriteFrame(f);
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped != flippedX_) quadDirty_ = true;
    flippedX_ = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped != flippedY_) quadDirty_ = true;
    flippedY_ = flipped;
}

const Vertex* Sprite::getQuad() {
    if (quadDirty_) updateQuad();
    return quad_;
}

void Sprite::updateQuad() {
    quadDirty_ = false;
    const Size cs = getContentSize();
    const float w = rect_.size.width, h = rect_.size.height;
    // Trimmed region inside the untrimmed box; the offset is from the centre, y up.
    float x0 = (cs.width - w) * 0.5f + (flippedX_ ? -offset_.x : offset_.x);
    // For a 60x40 region in a 100x80 box with offset (5, -3), the corner is (20 + 5, 20 - 3) =
    // (25, 17). Flipped in x it starts at 15, which equals the gap that was on the right.
    float y0 = (cs.height - h) * 0.5f + (flippedY_ ? -offset_.y : offset_.y);
    float xs[4] = {x0, x0 + w, x0 + w, x0};
    float ys[4] = {y0, y0, y0 + h, y0 + h};

    // Stays 1 without a texture, so the divisions below remain defined.
    float tw = 1, th = 1;
    if (Texture* t = texture_.get()) {
        tw = static_cast<float>(t->getPixelsWide());
        th = static_cast<float>(t->getPixelsHigh());
    }
    const float rx = rect_.origin.x, ry = rect_.origin.y;
    // Texture coordinates of the picture's corners: picture u/v run 0..1 left→right, top→bottom.
    auto uvOf = [&](float pu, float pv, float& u, float& v) {
        // Flips act on picture coordinates before the rotation is undone, so they mirror the
        // picture as seen, not as stored.
        if (flippedX_) pu = 1 - pu;
        if (flippedY_) pv = 1 - pv;
        if (!rotated_) {
            u = (rx + pu * w) / tw;
            v = (ry + pv * h) / th;
        } else {
            // Stored turned clockwise: picture (px, py) sits at (h - py, px) in the texture.
            u = (rx + (1 - pv) * h) / tw;
            v = (ry + pu * w) / th;
        }
    };
    // Corners run from bottom-left counter-clockwise with y up, while picture v runs down, so the
    // two bottom corners take v = 1.
    const float pus[4] = {0, 1, 1, 0};
    const float pvs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        quad_[i].x = xs[i];
        quad_[i].y = ys[i];
        uvOf(pus[i], pvs[i], quad_[i].u, quad_[i].v);
        quad_[i].color = Color4B::WHITE;
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The frame may have had no texture when it was set, so it is asked again at each draw until
    // it has one. The quad is rebuilt because its texture coordinates depend on the texture's
    // size.
    if (!texture_ && frame_) {
        texture_ = frame_->getTexture();
        quadDirty_ = true;
    }
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    TriangleBatch::submit(renderer, TriangleBatch::Look::of(*this, texture_.get(), nodeToWorld, blend_), getQuad(), 4,
                          kQuad, 6);
}

} // namespace stage
