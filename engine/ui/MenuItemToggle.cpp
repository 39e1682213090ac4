/*
 * Keeps a list of sub-items but has just the one at index_ in the node tree. Changes of index go
 * through setSelectedIndex to show, which swaps the child and takes over its size. Selection is
 * passed on to the shown sub-item, while the enabled flag goes to every one in the list.
 */
#include "engine/ui/MenuItemToggle.h"

namespace stage {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const Vector<MenuItem*>& items) {
    return createWithInit<MenuItemToggle>(callback, items);
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, std::initializer_list<MenuItem*> items) {
    Vector<MenuItem*> v;
    for (MenuItem* item : items)
        if (item) v.pushBack(item);
    return createWithCallback(callback, v);
}

bool MenuItemToggle::init() { return init(nullptr, {}); }

bool MenuItemToggle::init(const Callback& callback, const Vector<MenuItem*>& items) {
    if (!MenuItem::init(callback)) return false;
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    items_.pushBack(item);
    if (items_.size() == 1) show();
}

MenuItem* MenuItemToggle::getSelectedItem() const { return index_ < items_.size() ? items_.at(index_) : nullptr; }

void MenuItemToggle::setSelectedIndex(unsigned index) {
    // The same index is let through when nothing is shown yet.
    if (index >= items_.size() || (index == index_ && shown_)) return;
    index_ = index;
    show();
}

void MenuItemToggle::show() {
    // Removed without cleanup, because the sub-item stays in items_ and will be added again when
    // its turn comes.
    if (shown_) removeChild(shown_, false);
    shown_ = getSelectedItem();
    if (!shown_) return;
    addChild(shown_);
    Size s = shown_->getContentSize();
    setContentSize(s);
    shown_->setPosition(s.width / 2, s.height / 2);
}

void MenuItemToggle::activate() {
    // Checked here as well as in the base, since otherwise a disabled toggle would still advance.
    if (!isEnabled()) return;
    // Wraps round: with two sub-items, index 1 goes to (1 + 1) % 2 = 0. With a single one the
    // index stays 0 and the callback still runs.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

} // namespace stage
