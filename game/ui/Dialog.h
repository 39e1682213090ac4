#pragma once

#include "engine/scene/Node.h"

namespace common {

/// A full-window node that takes every touch while it is open, so nothing under it can be touched;
/// its own buttons, drawn above it, still work. Local z-order 10000.
class Dialog : public stage::Node {
  public:
    static Dialog* create();
    ~Dialog() override;
    /// Window-sized, anchored at its middle, centred on the window; installs the touch guard.
    bool init() override;

    /// Adds the dialog to `parent` (a null parent is logged and ignored).
    virtual void open(stage::Node* parent);
    /// Removes the dialog from its parent, with clean-up, through an action (on the next frame).
    virtual void close();
    /// Installs the swallowing touch listener that claims every touch (called by `init`).
    virtual void hookTouchEvent();

  protected:
    Dialog() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};

} // namespace common
