/*
 * Wraps a Label in a widget whose content size is copied from that label. Setters for the string,
 * font and area pass the change on and then call fit, while colour and alignment go straight to
 * the label. The label is created in init, so init must succeed before any of them is called.
 */
#include "engine/ui/Text.h"

namespace stage {

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createWithInit<Text>(text, fontFile, fontSize);
}

bool Text::init() { return init("", "", 10); }

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF(text, fontFile, fontSize);
    if (!label_) return false;
    label_->setAnchorPoint(Vec2(0, 0));
    addChild(label_, -1);
    fit();
    return true;
}

// Widget hit tests use the content size, so skipping this after a change would leave touches
// tested against the old text's rectangle.
void Text::fit() { setContentSize(label_->getContentSize()); }

void Text::setString(const std::string& text) {
    label_->setString(text);
    fit();
}
const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string& fontFile) {
    label_->setFontFile(fontFile);
    fit();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fit();
}

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }
void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    fit();
}

} // namespace stage
