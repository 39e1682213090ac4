#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace stage {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// A line or block of TrueType text. Line breaks come from '\n' and, with a fixed width, from
/// wrapping at spaces (a word longer than the width breaks between characters).
///
/// Sizes: with free dimensions (0) the content size is the text's size; a fixed width or height
/// replaces that axis and the text is aligned inside it (and cut off past a fixed height). An outline
/// of width w grows free dimensions by 2w. The shadow is drawn outside the content box and does not
/// change its size. The anchor defaults to the middle.
///
/// The layout (content size) is always current; the pixels are made on the next draw. A font that
/// cannot be opened is logged by the text rasteriser; the label then keeps stub metrics and draws
/// nothing.
class Label : public Node {
  public:
    /// `fontFile` is a content name (looked up through FileUtils) or a full path; `fontSize` in points.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    /// 0 on an axis means free. Negative values count as 0.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    /// Text colour with alpha. Default opaque white. The node colour and opacity tint it as well.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    /// Outline around the glyphs, `width` pixels (clamped to 0..15; 0 turns it off).
    void enableOutline(const Color4B& color, int width);
    /// Shadow of the glyphs (with their outline) moved by `offset` points (y up). `blur` is accepted
    /// and not drawn.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
    /// Turns outline and shadow off.
    void disableEffect();
    int getOutlineSize() const { return outline_; }
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    Size getShadowOffset() const { return shadowOffset_; }

    /// The laid-out lines and their widths in points.
    const std::vector<std::string>& getLines() const { return lines_; }
    float getLineHeight() const { return lineHeight_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    Label();
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    void layout();
    void render(Renderer& renderer);
    std::string resolvedFont() const;

    std::string text_, fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    int outline_ = 0;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadow_ = false;
    Color4B shadowColor_ = Color4B::BLACK;
    Size shadowOffset_;

    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    bool pixelsDirty_ = true;
    RefPtr<Texture> texture_;
    Rect quadRect_; // node space, covers the shadow too
};

} // namespace stage
