#pragma once

#include "game/ui/PopupDelegates.h"

#include <functional>
#include <string>

namespace stage {
class Label;
}

namespace UICustom {

/// A popup with a panel picture ("res/UI/pause panel.png") under a message label and, when a callback
/// is given, a row of two buttons: resume (closes the popup) and home (runs the callback, then closes).
/// A touch on the panel keeps it open; a touch beyond it closes it.
class Popup : public PopupDelegates {
  public:
    /// `title`, when not empty, is shown in the panel's title band. `label` is the label to show; null
    /// makes one of `message`
    /// ("fonts/Dimbo Regular.ttf", 45). An empty `callback` gives no buttons. Null on failure.
    static Popup* create(const std::string& title, const std::string& message, stage::Label* label,
                         const std::function<void()>& callback);
    /// A message without buttons, closed by a touch beyond the panel.
    static Popup* createAsMessage(const std::string& title, const std::string& message);
    /// A message with resume and home; home runs `callback`.
    static Popup* createAsConfirmDialogue(const std::string& title, const std::string& message,
                                          const std::function<void()>& callback);

    /// Adds the panel picture to `container` under the label and buttons and makes it `background`;
    /// a non-empty `title` goes in the band across the panel's top, as a child of the panel. `size`
    /// has no effect.
    void initBg(const stage::Size& size, const std::string& title);

    /// Where the title band's middle lies, as a share of the panel's height from its bottom edge.
    static constexpr float TITLE_BAND_Y = 0.86f;

  protected:
    Popup() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};

} // namespace UICustom
