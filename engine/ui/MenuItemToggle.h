#pragma once

#include "engine/base/Vector.h"
#include "engine/ui/MenuItem.h"

namespace stage {

/// A menu item that cycles through sub-items (two for an on/off switch), showing the selected one.
/// Activating it first moves to the next sub-item, then runs its callback, so the callback sees the new
/// state. The content size is the shown sub-item's size; the sub-item is centred in it.
class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* createWithCallback(const Callback& callback, const Vector<MenuItem*>& items);
    static MenuItemToggle* createWithCallback(const Callback& callback, std::initializer_list<MenuItem*> items);
    /// `createWithCallback(cb, on, off)`; null items (a trailing nullptr included) are skipped.
    template <class... More>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* first, More... more) {
        return createWithCallback(callback, {first, static_cast<MenuItem*>(more)...});
    }
    bool init() override;
    bool init(const Callback& callback, const Vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return items_; }

    /// Shows sub-item `index` (ignored when out of range); runs no callback.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemToggle() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    void show();

    Vector<MenuItem*> items_;
    unsigned index_ = 0;
    MenuItem* shown_ = nullptr;
};

} // namespace stage
