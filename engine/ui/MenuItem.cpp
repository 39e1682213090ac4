/*
 * Keeps the enabled and selected flags of one entry and runs its callback on activation;
 * subclasses extend the flag setters to change what is shown.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace stage {

MenuItem* MenuItem::create(const Callback& callback) { return createWithInit<MenuItem>(callback); }

bool MenuItem::init() { return init(nullptr); }

bool MenuItem::init(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this); // the callback may remove the item or its menu
    // Running a copy lets the callback call setCallback on this item without destroying the
    // function being executed.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

} // namespace stage
