#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <functional>

namespace stage {

class EventListenerTouchOneByOne;
class Touch;

/// Base of the touchable widgets (button, image view, slider, scroll view, text).
///
/// A widget with touch enabled claims a touch that begins inside its content rectangle while it is
/// enabled and shown (it and every ancestor visible, and the point not clipped away by a clipping
/// ancestor), and swallows it. It reports the phases to its touch-event listener: BEGAN, MOVED, then
/// ENDED when the finger lifts inside the widget or CANCELED when it lifts outside, when the touch is
/// cancelled, or when a scroll view under it took the touch over for a drag. The click listener runs
/// only after ENDED. Every phase is also offered to the nearest widget ancestor (a scroll view uses that
/// to start a drag that began on one of its buttons).
/// Anchor (0.5, 0.5) by default.
class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;
    void onEnter() override;

    /// A disabled widget ignores touches (and draws its disabled look where it has one). Default true.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Whether the widget listens to touches at all. The default depends on the widget kind.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// True while a claimed touch is down inside the widget.
    bool isHighlighted() const { return highlighted_; }
    /// Whether touch phases are offered to the nearest widget ancestor. Default true.
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }

    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }

    /// True when `worldPoint` lies inside the content rectangle and inside every enabled clipping
    /// region above the widget.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when the widget and all its ancestors are visible.
    bool isShownOnScreen() const;

    /// Ends the claimed touch's interaction early: the widget un-highlights and reports CANCELED when
    /// the finger lifts, with no click. Used by a scroll view that takes the touch over.
    void cancelCurrentTouch();

    /// A descendant widget's touch phase, offered before the descendant reports it. The base passes it
    /// on to its own nearest widget ancestor.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

  protected:
    Widget();
    template <class T, class... A> friend T* createWithInit(A&&...);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// Hooks for the look of the pressed and normal states.
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}

    void setHighlighted(bool highlighted);
    /// The nearest ancestor that is a widget, or null.
    Widget* widgetParent() const;

  private:
    void report(TouchEventType type);
    void propagate(TouchEventType type, Touch* touch);

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool propagate_ = true;
    bool touchTakenOver_ = false;
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
};

} // namespace stage
