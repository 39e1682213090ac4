/*
 * Turns a picture and a target size into textured quads and submits them with the node's tint,
 * opacity and greyscale setting. Both draw and getBatch rebuild the batch on each call, so changes
 * of size, insets or mode take effect without being tracked. The build step fetches the texture,
 * loading it late if needed, and leaves the batch empty when there is nothing to draw.
 */
#include "engine/ui/NineSliceSprite.h"

#include "engine/services/TextureCache.h"

#include <algorithm>

namespace stage {

NineSliceSprite* NineSliceSprite::create(const std::string& file) { return createWithInit<NineSliceSprite>(file); }

bool NineSliceSprite::init() { return init(""); }

bool NineSliceSprite::init(const std::string& file) {
    if (!Node::init()) return false;
    setPicture(file);
    return true;
}

void NineSliceSprite::setPicture(const std::string& file, bool keepSize) {
    file_ = file;
    texture_ = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    if (!keepSize) setContentSize(getOriginalSize());
}

Texture* NineSliceSprite::texture() {
    // Pictures named before a renderer existed load on first use.
    if (!texture_ && !file_.empty() && TextureCache::getInstance()->getRenderer())
        texture_ = TextureCache::getInstance()->addImage(file_);
    return texture_.get();
}

Size NineSliceSprite::getOriginalSize() const { return texture_ ? texture_->getContentSize() : Size(); }

// The returned batch is the node's own and is refilled by the next build, including the one in
// draw.
const TriangleBatch& NineSliceSprite::getBatch() {
    build();
    return batch_;
}

void NineSliceSprite::build() {
    batch_.clear();
    Texture* tex = texture();
    if (!tex) return;
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    const Size size = getContentSize();
    if (tw <= 0 || th <= 0 || size.width <= 0 || size.height <= 0) return;
    if (!scale9_) {
        batch_.addQuad(Rect(0, 0, size.width, size.height), 0, 0, 1, 1);
        return;
    }
    Rect c = insets_;
    // An empty rectangle on either axis replaces the whole inset, not just that axis. A 90 x 30
    // picture then gets a centre cell of (30, 10, 30, 10), and so caps of 30 at the sides and 10
    // at top and bottom.
    if (c.size.width <= 0 || c.size.height <= 0) c = Rect(tw / 3, th / 3, tw / 3, th / 3);
    // Picture columns (left, centre, right) and rows (top, centre, bottom), in pixels.
    float left = std::clamp(c.origin.x, 0.0f, tw), right = std::clamp(tw - c.origin.x - c.size.width, 0.0f, tw - left);
    float top = std::clamp(c.origin.y, 0.0f, th), bottom = std::clamp(th - c.origin.y - c.size.height, 0.0f, th - top);
    // On screen the caps keep their size, shrinking together when there is not room for both.
    float sx = left + right > size.width ? size.width / (left + right) : 1;
    // The same 30 + 30 side caps in a width of 30 give sx = 0.5, so the columns are at 0, 15, 15
    // and 30 and the centre has no width.
    float sy = top + bottom > size.height ? size.height / (top + bottom) : 1;
    const float xs[4] = {0, left * sx, size.width - right * sx, size.width};
    // Node y grows upwards while v runs down from the picture's top, so ys falls as vs rises. For
    // the 90 x 30 picture at 200 x 50, xs is 0, 30, 170, 200 and ys is 50, 40, 10, 0.
    const float ys[4] = {size.height, size.height - top * sy, bottom * sy, 0}; // top to bottom
    const float us[4] = {0, left / tw, (tw - right) / tw, 1};
    const float vs[4] = {0, top / th, (th - bottom) / th, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row] - ys[row + 1];
            // Cells squeezed to nothing, or belonging to a cap of zero size, add no quad.
            if (w <= 0 || h <= 0) continue;
            batch_.addQuad(Rect(xs[col], ys[row + 1], w, h), us[col], vs[row], us[col + 1], vs[row + 1]);
        }
    }
}

void NineSliceSprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    build();
    if (batch_.empty()) return;
    TriangleBatch::Look look;
    look.node = this;
    // Read after build, which may just have loaded the texture.
    look.texture = texture_.get();
    look.toWorld = nodeToWorld;
    look.tint = Color4B(getDisplayedColor(), getDisplayedOpacity());
    look.grey = isGreyscale();
    batch_.submit(renderer, look);
}

} // namespace stage
