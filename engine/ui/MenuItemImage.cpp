/*
 * Shows one of up to three child sprites according to the enabled and selected flags kept by the
 * base class. Each flag setter calls the base first and then updateImages, which reads the new
 * flags and sets the visibility of every picture. The picture setters go through replace, which
 * swaps the child and refreshes visibility in the same way. The slots are plain pointers to
 * children of this node.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace stage {

namespace {
Sprite* pictureOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& callback) {
    return createWithInit<MenuItemImage>(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createWithInit<MenuItemImage>(normal, selected, disabled, callback);
}

bool MenuItemImage::init() { return init("", "", "", nullptr); }

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         const Callback& callback) {
    if (!MenuItem::init(callback)) return false;
    setNormalImage(pictureOrNull(normal));
    setSelectedImage(pictureOrNull(selected));
    setDisabledImage(pictureOrNull(disabled));
    return true;
}

void MenuItemImage::replace(Sprite*& slot, Sprite* image) {
    if (slot == image) return;
    // The old picture leaves the tree before its slot is overwritten, as the slot is what
    // identifies it.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        addChild(image);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* image) {
    replace(normal_, image);
    // Runs even when the picture is unchanged, so setting the same sprite again picks up its
    // present size. Without a normal picture the size is that of a default Size.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}
void MenuItemImage::setSelectedImage(Sprite* image) { replace(selectedImage_, image); }
void MenuItemImage::setDisabledImage(Sprite* image) { replace(disabled_, image); }

void MenuItemImage::updateImages() {
    Sprite* shown = normal_;
    // Disabled takes precedence over selected: an item disabled under the finger shows its
    // disabled picture, or the normal one if it has none.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Sprite* s : {normal_, selectedImage_, disabled_})
        if (s) s->setVisible(s == shown);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

} // namespace stage
