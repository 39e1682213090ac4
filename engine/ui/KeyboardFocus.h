#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventKeyboard.h"

#include <functional>

namespace stage {

class Node;

/// Keyboard play of buttons and menu items: Tab and Shift+Tab step through them in reading order (top to
/// bottom, left to right), the arrow keys move to the nearest one that way, and Enter or Space taps the
/// focused one through the view, as a finger would, so it does exactly what a touch does. A ring made by
/// the caller follows the focused one. Only the front-most child of the running scene is looked in (an
/// open popup, else the screen's layer), and only enabled, visible items whose centre is on the frame.
///
/// `handle` is meant for a keyboard listener with a positive fixed priority, so the scene's own key
/// listeners (Back, Space to pause) hear keys first. Main thread only.
class KeyboardFocus {
  public:
    /// `makeRing` gives the node drawn over the focused item (sized to it each frame); null: no ring.
    explicit KeyboardFocus(std::function<Node*()> makeRing);
    ~KeyboardFocus();
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    /// True when the key moved the focus or tapped an item.
    bool handle(const EventKeyboard& event);
    /// The focused item, or null (also once it left the tree).
    Node* focused() const;

  private:
    void focus(Node* item);

    std::function<Node*()> makeRing_;
    RefPtr<Node> focused_;
    RefPtr<Node> ring_;
};

} // namespace stage
