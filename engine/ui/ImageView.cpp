/*
 * Wraps one picture node in a widget and keeps their sizes equal. Unstretched, the size flows from
 * the picture to the widget; stretched, it flows from the widget to the picture.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/NineSliceSprite.h"

namespace stage {

ImageView* ImageView::create(const std::string& file) { return createWithInit<ImageView>(file); }

bool ImageView::init() { return init(""); }

bool ImageView::init(const std::string& file) {
    if (!Widget::init()) return false;
    picture_ = NineSliceSprite::create();
    addChild(picture_, -1);
    loadTexture(file);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    picture_->setPicture(file, scale9_);
    if (scale9_) picture_->setContentSize(getContentSize());
    else Widget::setContentSize(picture_->getContentSize());
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    picture_->setScale9Enabled(enabled);
    if (!enabled) {
        picture_->setContentSize(picture_->getOriginalSize());
        // Goes to the base class because the override below would ignore the call while an
        // unstretched picture is loaded.
        Widget::setContentSize(picture_->getContentSize());
    }
}

void ImageView::setCapInsets(const Rect& insets) { picture_->setCapInsets(insets); }
const Rect& ImageView::getCapInsets() const { return picture_->getCapInsets(); }

void ImageView::setContentSize(const Size& size) {
    // The picture's own size wins here. With no picture loaded, or before init has made the node,
    // the size is accepted.
    if (picture_ && !scale9_ && !picture_->getPicture().empty()) return;
    Widget::setContentSize(size);
    if (picture_) picture_->setContentSize(size);
}

} // namespace stage
