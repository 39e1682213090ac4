/*
 * Turns the touches of one listener into a highlight, callbacks and offers to ancestor widgets. A
 * claimed touch enters at onTouchBegan, passes through onTouchMoved and finishes in onTouchEnded
 * or onTouchCancelled. Each phase goes to the nearest widget ancestor before the widget's own
 * callbacks, so an ancestor can call cancelCurrentTouch first. The touchTakenOver_ flag carries
 * that decision over to the later phases.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/ui/SwallowingTouchListener.h"

namespace stage {

Widget* Widget::create() { return createWithInit<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() = default;

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return Node::init();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling during a press clears the highlight at once; onTouchEnded also checks enabled_, so
    // that press finishes as CANCELED.
    if (!enabled) setHighlighted(false);
    onEnabledChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        listener_ = listenSwallowing(this, &Widget::onTouchBegan, &Widget::onTouchMoved, &Widget::onTouchEnded,
                                     &Widget::onTouchCancelled);
    } else if (listener_) {
        // The dispatcher needs the pointer to remove the listener, so the reference is dropped
        // only afterwards.
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_.reset();
        setHighlighted(false);
    }
}

void Widget::onEnter() {
    // A cleanup (removal from a parent) drops the listener; a widget that comes back listens again.
    if (listener_ && !listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    Node::onEnter();
}

bool Widget::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint))) return false;
    // The point is converted into each clipping node's own space. A button scrolled half out of a
    // clipped view thus responds only on its visible half.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* clip = dynamic_cast<const ClippingRectangleNode*>(n);
        if (clip && clip->isClippingEnabled() &&
            !clip->getClippingRegion().containsPoint(clip->convertToNodeSpace(worldPoint)))
            return false;
    }
    return true;
}

Widget* Widget::widgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::cancelCurrentTouch() {
    touchTakenOver_ = true;
    setHighlighted(false);
}

// Passes the original sender on unchanged, so a distant ancestor still knows which widget was
// touched. A widget with propagation off stops the chain here for its descendants too.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagate_) return;
    if (Widget* parent = widgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::report(TouchEventType type) {
    RefPtr<Widget> keep(this); // a callback may remove the widget
    if (touchCallback_) touchCallback_(this, type);
    if (type == TouchEventType::ENDED && clickCallback_) clickCallback_(this);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagate_) return;
    if (Widget* parent = widgetParent()) parent->interceptTouchEvent(type, this, touch);
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!enabled_ || !touchEnabled_ || !isShownOnScreen() || !hitTest(touch->getLocation())) return false;
    // Must come before propagate: an ancestor may take the touch over during BEGAN, and clearing
    // the flag later would lose that.
    touchTakenOver_ = false;
    setHighlighted(true);
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::BEGAN, touch);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::MOVED, touch);
    // Checked after propagate because the ancestor may have set the flag during that very call;
    // from then on moves are not reported.
    if (touchTakenOver_) return;
    // The highlight goes off when the finger slides out and returns when it slides back; MOVED is
    // reported either way.
    setHighlighted(enabled_ && hitTest(touch->getLocation()));
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::ENDED, touch);
    // Read the flag before it is reset below, or a touch that became a scroll drag could end as a
    // click.
    bool inside = !touchTakenOver_ && enabled_ && hitTest(touch->getLocation());
    setHighlighted(false);
    touchTakenOver_ = false;
    report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    propagate(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    touchTakenOver_ = false;
    report(TouchEventType::CANCELED);
}

} // namespace stage
