#pragma once

#include "engine/ui/Widget.h"

#include <functional>

namespace stage {

class ClippingRectangleNode;

/// A view onto an inner container larger than itself, moved by a finger drag or by scroll-to calls.
///
/// Children added to the scroll view go into the inner container. The inner container is never smaller
/// than the view (a smaller requested size grows to the view's size on that axis) and starts top-left
/// aligned; it moves only along the scroll direction and never past its edges.
///
/// A drag starts once the finger has moved more than `kDragThreshold` points along the scroll
/// direction, whether it began on the view or on a widget inside it (that widget then gets CANCELED and
/// no click). Only a drag raises SCROLLING_BEGAN (once per touch) and SCROLLING_ENDED; scroll-to calls
/// raise SCROLLING while they move and, when they took time, AUTOSCROLL_ENDED when they arrive; never
/// SCROLLING_BEGAN.
/// A drag stops a scroll-to that is under way; a touch that does not drag leaves it running.
/// Clipping to the view's rectangle is on by default. Touch is on by default. No inertia after release.
class ScrollView : public Widget {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using Callback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float kDragThreshold = 7;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    /// The visible area, in points; the clipping rectangle follows it.
    void setContentSize(const Size& size) override;
    /// Grows to at least the view's size on each axis; keeps the top edge where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Widget* getInnerContainer() const { return inner_; }
    /// Moves the inner container (its bottom-left, in the view's space), held inside its limits.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const;

    /// 0 % shows the left edge, 100 % the right edge. Over `seconds` (0 or less: at once), eased out
    /// when `attenuated`, linear otherwise. Percent is clamped to 0..100.
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    /// 0 % shows the top edge, 100 % the bottom edge.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }
    void jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }
    /// Where the view stands, as the percent of the scroll-to calls (0 when it cannot scroll that way).
    float getScrolledPercentHorizontal() const;
    float getScrolledPercentVertical() const;
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isDragging() const { return dragging_; }

    void addEventListener(const Callback& callback) { callback_ = callback; }

    using Node::addChild;
    void addChild(Node* child) override { addChild(child, child ? child->getLocalZOrder() : 0); }
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  protected:
    ScrollView() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

  private:
    void press(Touch* touch);
    void move(Touch* touch);
    void release();
    Vec2 clampPosition(Vec2 position) const;
    Vec2 alongDirection(Vec2 v) const;
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void stopAutoScroll();
    void autoScrollStep(float dt);
    void moveTo(Vec2 position);
    void emit(EventType type);

    Direction direction_ = Direction::VERTICAL;
    ClippingRectangleNode* clipper_ = nullptr;
    Widget* inner_ = nullptr;
    Callback callback_;

    Vec2 touchStart_;
    Vec2 containerAtPress_;
    bool pressed_ = false;
    bool dragging_ = false;

    bool autoScrolling_ = false;
    bool attenuated_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoElapsed_ = 0, autoDuration_ = 0;
};

} // namespace stage
