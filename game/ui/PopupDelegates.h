#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace stage {
class Touch;
}

namespace UICustom {

/// A modal overlay: a full-window layer that darkens what lies under it, takes every touch, and holds
/// its content in `container`, a node at the centre of the window.
///
/// A touch outside `background` (every touch, when `background` is null) dismisses it: the click sound
/// plays, `dismissCallback` runs, and the popup fades out and leaves its parent. While `dismissible`
/// is false touches are still swallowed but nothing closes. Content that is drawn above the popup (its
/// children: buttons, a mini-game) gets its touches first.
///
/// Typical host of a game: `create()`, add it to the running scene above everything, clear
/// `dismissible`, `setDismissCallback(...)`, add the content to `container`; the content ends it with
/// `dismissible = true; dismiss(false)`. The Back key acts as a touch beyond the panel, and is kept
/// from the scene behind also while the popup may not close. Main thread only.
class PopupDelegates : public stage::Layer {
  public:
    using Callback = std::function<void()>;

    static PopupDelegates* create();
    ~PopupDelegates() override;
    /// Builds the veil (black, fading in to opacity 100 in 0.15 s), the touch handling and
    /// `container`. Always true once the layer itself initialised.
    bool init() override;

    /// Closes the popup, once: plays "res/Sounds/buttonClick.mp3", runs `dismissCallback`, then fades
    /// out over 0.15 s and leaves its parent (`animated`), or leaves it at once. Does nothing while
    /// `dismissible` is false, or once a dismissal has begun (a second touch during the fade-out
    /// neither clicks nor calls back again).
    virtual void dismiss(bool animated);
    /// Installs the swallowing touch listener described above (called by `init`).
    virtual void setUpTouches();
    /// Brings the layer's own opacity to 150 and fades the content in from nothing, over 0.15 s when
    /// `animated` (the veil fades in once, at `init`). A dismissal fades content and veil out alike.
    virtual void show(bool animated);

    /// Stores a copy, replacing any earlier callback. An empty one is skipped at dismissal.
    void setDismissCallback(const Callback& callback);

    /// Holds the content; child of the popup at the window's centre. Callers may rescale it.
    stage::Node* container = nullptr;
    Callback dismissCallback;
    /// The panel: a touch inside its bounding box (taken in its parent's space) keeps the popup open.
    /// Null for a bare host.
    stage::Node* background = nullptr;
    bool dismissible = true;

    /// True once `dismiss` has gone past its checks; the popup is then on its way out.
    bool isDismissing() const { return dismissing_; }

  protected:
    PopupDelegates() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

    bool onTouchBegan(stage::Touch* touch);

  private:
    /// Fades `container`, and with it everything shown in the popup, to `opacity` over 0.15 s.
    void fadeContent(uint8_t opacity);

    stage::Node* veil_ = nullptr;
    bool dismissing_ = false;
};

} // namespace UICustom
