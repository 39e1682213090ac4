/*
 * Builds a button from three stacked picture nodes and a title label made on demand. Loading a
 * picture, changing the size or switching stretching ends in layoutPictures, which places the
 * pictures and then calls updateLook to choose the visible one. Press and enabled changes call
 * updateLook alone, as they do not affect the layout.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/ui/NineSliceSprite.h"

namespace stage {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return createWithInit<Button>(normal, pressed, disabled);
}

bool Button::init() { return init("", "", ""); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!Widget::init()) return false;
    // All three nodes must exist before the first picture is loaded, because the layout that
    // follows touches each of them.
    normal_ = NineSliceSprite::create();
    pressed_ = NineSliceSprite::create();
    disabled_ = NineSliceSprite::create();
    addChild(normal_, -2);
    addChild(pressed_, -2);
    addChild(disabled_, -2);
    loadTextures(normal, pressed, disabled);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    normal_->setPicture(file);
    // Calls the base class directly, since the override here refuses a new size once an
    // unstretched button has a picture. Only the normal picture sets the button's size; the other
    // two are fitted to it.
    if (!scale9_) Widget::setContentSize(normal_->getContentSize());
    layoutPictures();
}

void Button::loadTexturePressed(const std::string& file) {
    pressed_->setPicture(file);
    layoutPictures();
}

void Button::loadTextureDisabled(const std::string& file) {
    disabled_->setPicture(file);
    layoutPictures();
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (NineSliceSprite* s : {normal_, pressed_, disabled_}) s->setScale9Enabled(enabled);
    // Returning to unstretched drops any size set by the caller in favour of the picture's own.
    if (!enabled) Widget::setContentSize(normal_->getOriginalSize());
    layoutPictures();
}

void Button::setCapInsets(const Rect& insets) {
    for (NineSliceSprite* s : {normal_, pressed_, disabled_}) s->setCapInsets(insets);
}

void Button::setContentSize(const Size& size) {
    // Without stretching the pictures decide the size.
    if (!scale9_ && normal_ && !normal_->getPicture().empty()) return;
    Widget::setContentSize(size);
    layoutPictures();
}

void Button::layoutPictures() {
    // The size can be set before init has made the picture nodes; there is nothing to place then.
    if (!normal_) return;
    const Size size = getContentSize();
    for (NineSliceSprite* s : {normal_, pressed_, disabled_}) {
        // Each picture fills the button when stretched; otherwise it keeps its size, centred.
        if (scale9_) s->setContentSize(size);
        else s->setContentSize(s->getOriginalSize());
        // Half of the spare room goes on either side: a picture 80 wide in a button 100 wide sits
        // at x = 10. A larger picture gets a negative offset and overhangs evenly.
        s->setPosition((size.width - s->getContentSize().width) / 2, (size.height - s->getContentSize().height) / 2);
    }
    if (title_) title_->setPosition(size.width / 2, size.height / 2);
    updateLook();
}

// Shows exactly one picture. The disabled and pressed cases exclude each other through isEnabled,
// and the normal picture covers whatever they leave.
void Button::updateLook() {
    bool hasPressed = !pressed_->getPicture().empty(), hasDisabled = !disabled_->getPicture().empty();
    bool showDisabled = !isEnabled() && hasDisabled;
    bool showPressed = isEnabled() && isHighlighted() && hasPressed;
    disabled_->setVisible(showDisabled);
    pressed_->setVisible(showPressed);
    normal_->setVisible(!showDisabled && !showPressed);
    normal_->setGreyscale(!isEnabled() && !hasDisabled);
}

void Button::onPressStateChanged() { updateLook(); }
void Button::onEnabledChanged() { updateLook(); }

Label* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Label::createWithTTF("", "", 14);
        title_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        // The title's order of -1 puts it in front of the pictures at -2 and behind children added
        // at 0.
        addChild(title_, -1);
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
    return title_;
}

void Button::setTitleText(const std::string& text) { getTitleRenderer()->setString(text); }
// Reads without creating the label, so asking for the title of an untitled button adds no node.
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& fontFile) { getTitleRenderer()->setFontFile(fontFile); }
void Button::setTitleFontSize(float size) { getTitleRenderer()->setFontSize(size); }
void Button::setTitleColor(const Color3B& color) { getTitleRenderer()->setTextColor(Color4B(color)); }

} // namespace stage
