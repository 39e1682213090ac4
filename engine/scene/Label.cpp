/*
 * Lays text out into lines and paints them into an image that is drawn as one textured quad.
 * Setters that affect line breaks or size run layout at once, which stores the lines, their widths
 * and the content size. Setters that affect only the look just mark the pixels dirty. The next
 * draw then calls render, which reads the stored lines and builds a new texture, and later draws
 * reuse it until something changes.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/StubTextRasterizer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TriangleBatch.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Length in bytes of the UTF-8 character starting at s[i].
std::size_t charLength(const std::string& s, std::size_t i) {
    // Continuation bytes have the form 10xxxxxx, so they are counted onto the lead byte: C3 A9
    // gives 2. The result is at least 1, so callers stepping by it always advance.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// Paints `mask` in `color` over `img` with its top-left at (x, y); straight alpha "over".
void paint(Image& img, const GlyphMask& mask, int x, int y, Color4B color) {
    if (color.a == 0) return;
    for (int my = 0; my < mask.height; ++my) {
        int iy = y + my;
        if (iy < 0 || iy >= img.getHeight()) continue;
        for (int mx = 0; mx < mask.width; ++mx) {
            int ix = x + mx;
            if (ix < 0 || ix >= img.getWidth()) continue;
            // Coverage from the mask times the colour's own alpha, both scaled to 0..1.
            float sa = mask.alpha[static_cast<std::size_t>(my) * mask.width + mx] / 255.f * (color.a / 255.f);
            if (sa <= 0) continue;
            uint8_t* d = img.at(ix, iy);
            float da = d[3] / 255.f;
            // Since sa is above 0 here, oa is too, and the division by it below is defined. On an
            // empty pixel (da = 0) the result is the source colour with alpha sa; on an opaque one
            // oa stays 1 and the colours mix by sa.
            float oa = sa + da * (1 - sa);
            const float src[3] = {static_cast<float>(color.r), static_cast<float>(color.g),
                                  static_cast<float>(color.b)};
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(std::lround((src[c] * sa + d[c] * da * (1 - sa)) / oa));
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
}

} // namespace

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* l = createWithInit<Label>();
    if (!l) return nullptr;
    l->text_ = text;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize > 0 ? fontSize : 1;
    l->dimensions_ = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->layout();
    return l;
}

bool Label::init() { return Node::init(); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    layout();
}

void Label::setFontSize(float size) {
    fontSize_ = size > 0 ? size : 1;
    layout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    // Alignment moves the lines inside the box without changing breaks or size, so a repaint is
    // enough.
    hAlign_ = a;
    pixelsDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    pixelsDirty_ = true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    pixelsDirty_ = true;
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    pixelsDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    outline_ = std::clamp(width, 0, 15);
    // The outline narrows the wrapping width and widens a free box, so the lines must be laid out
    // again.
    layout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    pixelsDirty_ = true;
}

void Label::disableEffect() {
    shadow_ = false;
    outline_ = 0;
    layout();
}

std::string Label::resolvedFont() const {
    if (!fontFile_.empty() && fontFile_[0] == '/') return fontFile_;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile_);
    // An unresolved name is passed on as it stands, so the rasteriser still gets a name to try.
    return full.empty() ? fontFile_ : full;
}

void Label::layout() {
    pixelsDirty_ = true;
    TextRasterizer* r = &TextRasterizer::get();
    static StubTextRasterizer stub;
    const std::string font = resolvedFont();
    if (fontFile_.empty()) r = &stub; // no font chosen yet (a button's title before its font is set): nothing to open
    int lh = r->lineHeight(font, fontSize_);
    // A negative line height means the font gave no metrics. Switching r here also sends the width
    // measurements below to the stub, so heights and widths come from the same source.
    if (lh < 0) {
        r = &stub; // keeps the layout sensible without the font
        lh = r->lineHeight(font, fontSize_);
    }
    lineHeight_ = static_cast<float>(lh);
    auto width = [&](const std::string& s) {
        return static_cast<float>(std::max(0, r->measureLine(font, fontSize_, s)));
    };

    lines_.clear();
    lineWidths_.clear();
    // The outline takes its width from both sides: a 100 point box with outline 2 wraps at 96. The
    // floor of 1 keeps wrapping on when the outline fills the box, since 0 means no wrapping.
    const float maxW = dimensions_.width > 0 ? std::max(1.f, dimensions_.width - 2.f * outline_) : 0;
    std::size_t start = 0;
    // The <= lets an empty last paragraph through: empty text gives one empty line, and "a\n"
    // gives "a" and an empty line, so the height counts both.
    while (start <= text_.size()) {
        std::size_t nl = text_.find('\n', start);
        std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxW <= 0 || width(para) <= maxW) {
            lines_.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                // The space is put back only between words on the same line, so the one at a wrap
                // disappears. A double space yields an empty word, which keeps the second space
                // while it fits.
                std::string candidate = line.empty() ? word : line + " " + word;
                if (width(candidate) <= maxW) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) lines_.push_back(line);
                line.clear();
                // A word wider than the box breaks between characters.
                for (std::size_t c = 0; c < word.size();) {
                    std::size_t n = charLength(word, c);
                    std::string next = line + word.substr(c, n);
                    // The first character is taken even if it is wider than the box; otherwise the
                    // line would never grow. Whatever remains in line after the loop is where the
                    // next word continues.
                    if (!line.empty() && width(next) > maxW) {
                        lines_.push_back(line);
                        line = word.substr(c, n);
                    } else {
                        line = next;
                    }
                    c += n;
                }
            }
            lines_.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    float widest = 0;
    for (const std::string& l : lines_) {
        lineWidths_.push_back(width(l));
        widest = std::max(widest, lineWidths_.back());
    }
    Size cs;
    // A free width is rounded up so that the widest line is not cut by a fraction of a pixel.
    cs.width = dimensions_.width > 0 ? dimensions_.width : std::ceil(widest) + 2.f * outline_;
    cs.height = dimensions_.height > 0 ? dimensions_.height : lines_.size() * lineHeight_ + 2.f * outline_;
    setContentSize(cs);
}

void Label::render(Renderer& renderer) {
    // Cleared before the early return below, so a label with no text or an empty box is not
    // rendered again on each draw. It simply keeps no texture until the next change.
    pixelsDirty_ = false;
    texture_.reset();
    const Size cs = getContentSize();
    const int sx = shadow_ ? static_cast<int>(std::lround(shadowOffset_.width)) : 0;
    const int sy = shadow_ ? static_cast<int>(std::lround(shadowOffset_.height)) : 0;
    // Padding is added only on the side the shadow falls. An offset of (2, -2) points right and
    // down, giving padR = 2 and padB = 2 with the other two at 0.
    const int padL = std::max(0, -sx), padR = std::max(0, sx), padT = std::max(0, sy), padB = std::max(0, -sy);
    const int cw = static_cast<int>(std::ceil(cs.width)), ch = static_cast<int>(std::ceil(cs.height));
    if (cw <= 0 || ch <= 0 || text_.empty()) return;
    Image img(cw + padL + padR, ch + padT + padB);

    TextRasterizer& r = TextRasterizer::get();
    const std::string font = resolvedFont();
    const float innerW = cs.width - 2.f * outline_, innerH = cs.height - 2.f * outline_;
    const float blockH = lines_.size() * lineHeight_;
    // Measured downwards from the top of the inner box. A block taller than a fixed height makes
    // this negative for CENTER and BOTTOM, and paint skips the pixels that land outside the image.
    float top = vAlign_ == TextVAlignment::TOP      ? 0
                : vAlign_ == TextVAlignment::CENTER ? (innerH - blockH) / 2
                                                    : innerH - blockH;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        float free = innerW - lineWidths_[i];
        float left = hAlign_ == TextHAlignment::LEFT ? 0 : hAlign_ == TextHAlignment::CENTER ? free / 2 : free;
        int x = padL + outline_ + static_cast<int>(std::lround(left));
        int y = padT + outline_ + static_cast<int>(std::lround(top + i * lineHeight_));
        GlyphMask fill = r.renderLine(font, fontSize_, 0, lines_[i]);
        GlyphMask ring;
        if (outline_ > 0) ring = r.renderLine(font, fontSize_, outline_, lines_[i]);
        if (shadow_) {
            // The shadow offset is y up but image rows run down, hence the minus sy. The outlined
            // mask is placed outline_ pixels further left and up than the fill, which lines the
            // two up. Within a line the order is shadow, outline, fill, each covering the one
            // before.
            if (outline_ > 0) paint(img, ring, x - outline_ + sx, y - outline_ - sy, shadowColor_);
            else paint(img, fill, x + sx, y - sy, shadowColor_);
        }
        if (outline_ > 0) paint(img, ring, x - outline_, y - outline_, outlineColor_);
        paint(img, fill, x, y, textColor_);
    }
    texture_ = renderer.createTextureFromPixels(img.getWidth(), img.getHeight(), img.pixels().data(), false,
                                                "label \"" + text_.substr(0, 32) + "\"");
    // The negative origin puts the text box back on the content box, with the padding hanging
    // outside. A 100 by 20 label with shadow (2, -2) has a 102 by 22 image placed at (0, -2).
    quadRect_ = Rect(static_cast<float>(-padL), static_cast<float>(-padB), static_cast<float>(img.getWidth()),
                     static_cast<float>(img.getHeight()));
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Rendering waits until here, so several setter calls between two frames cost one repaint.
    if (pixelsDirty_) render(renderer);
    if (!texture_) return;
    TriangleBatch quad;
    quad.addQuad(quadRect_, 0, 0, 1, 1);
    quad.submit(renderer, TriangleBatch::Look::of(*this, texture_.get(), nodeToWorld, BlendMode::Normal));
}

} // namespace stage
