#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

#include <initializer_list>

namespace stage {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

/// Holds menu items and gives them touches: a touch that begins on an enabled, visible item selects it
/// (and is swallowed); moving off the item unselects it and moving back selects it again; lifting the
/// finger on the item activates it. Nothing is claimed while the menu is disabled or it or any ancestor
/// is hidden.
///
/// The menu's origin is where its items' (0, 0) is. It starts at the centre of the window with anchor
/// (0, 0) and the window's size. Items are its direct children.
class Menu : public Node {
  public:
    static Menu* create();
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    /// `Menu::create(a, b)`; null items (a trailing nullptr included) are skipped.
    template <class... More> static Menu* create(MenuItem* first, More... more) {
        return createWithItems({first, static_cast<MenuItem*>(more)...});
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    bool init() override;
    bool init(const Vector<MenuItem*>& items);

    /// Default true.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// Lays the items out in a row centred on the menu's origin, `padding` points apart (scaled sizes).
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    /// The same in a column, first item at the top.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    static constexpr float kDefaultPadding = 5;

    /// The item under the finger right now, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;

  protected:
    Menu() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* itemAt(const Touch* touch) const;
    bool isShown() const;
    Vector<MenuItem*> items() const;

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selected_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

} // namespace stage
