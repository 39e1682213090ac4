#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace stage {

/// An entry of a Menu: a callback run when a touch that began on the item ends on it, an enabled
/// flag, and a selected (finger-down) state. The menu does the touch handling. Anchor (0.5, 0.5).
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool init() override;
    bool init(const Callback& callback);

    /// Runs the callback when the item is enabled (the menu calls it; so may code).
    virtual void activate();
    /// The finger went down on / left the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    /// A disabled item takes no touches and runs no callback. Default true.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setCallback(const Callback& callback) { callback_ = callback; }

    /// The item's touch area: its bounding box in the menu's space.
    Rect rect() const { return getBoundingBox(); }

  protected:
    MenuItem() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace stage
