/*
 * Scrolls a large inner container behind a clipped view, by finger or by a timed auto-scroll. The
 * tree is view, clipper, inner container, and children added by callers go into the container.
 * Touches on the view itself and those forwarded from child widgets meet in press, move and
 * release. Drags and auto-scroll steps both go through moveTo, which clamps the position and sends
 * the scroll and edge events. A drag stops a running auto-scroll as it begins, so the two do not
 * compete for the position.
 */
#include "engine/ui/ScrollView.h"

#include "engine/events/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
const char* const kAutoScrollKey = "ScrollView.autoScroll";
} // namespace

ScrollView* ScrollView::create() { return createWithInit<ScrollView>(); }

bool ScrollView::init() {
    if (!Widget::init()) return false;
    clipper_ = ClippingRectangleNode::create();
    inner_ = Widget::create();
    if (!clipper_ || !inner_) return false;
    inner_->setAnchorPoint(Vec2(0, 0));
    // The base version is called by name because this class's own addChild would put the clipper
    // into the inner container.
    Widget::addChild(clipper_, 0);
    clipper_->addChild(inner_);
    setAnchorPoint(Vec2(0, 0));
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // Until init has made the clipper and container there is nothing to resize, so a size set that
    // early only reaches the base.
    if (!clipper_) return;
    clipper_->setClippingRegion(Rect(0, 0, size.width, size.height));
    // Passing the container its own size again enlarges it if the view outgrew it, and clamps its
    // position to the new view.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    // The container is at least as large as the view on each axis, so there is no uncovered area
    // to scroll into.
    Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    float top = inner_->getPositionY() + inner_->getContentSize().height;
    bool first = inner_->getContentSize().height <= 0;
    inner_->setContentSize(grown);
    // The top edge stays where it was; a new container starts with its top at the view's top.
    float y = (first ? view.height : top) - grown.height;
    // With a view 100 high, a container growing from 100 to 300 at y = 0 has its top at 100, so y
    // becomes 100 - 300 = -200 and the top stays in sight.
    inner_->setPosition(clampPosition(Vec2(inner_->getPositionX(), y)));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { inner_->setPosition(clampPosition(position)); }

void ScrollView::setClippingEnabled(bool enabled) { clipper_->setClippingEnabled(enabled); }
bool ScrollView::isClippingEnabled() const { return clipper_->isClippingEnabled(); }

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Size view = getContentSize(), inner = inner_->getContentSize();
    // The container's anchor is (0, 0), so its position is its lower-left corner. A view of 100
    // over a container of 300 allows -200 to 0; the min with 0 keeps the lower bound from passing
    // the upper one, which std::clamp requires.
    float minX = std::min(0.0f, view.width - inner.width), minY = std::min(0.0f, view.height - inner.height);
    return Vec2(std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f));
}

Vec2 ScrollView::alongDirection(Vec2 v) const {
    bool h = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    bool vert = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    return Vec2(h ? v.x : 0, vert ? v.y : 0);
}

void ScrollView::emit(EventType type) {
    if (callback_) callback_(this, type);
}

void ScrollView::moveTo(Vec2 position) {
    Vec2 before = inner_->getPosition();
    Vec2 p = clampPosition(position);
    inner_->setPosition(p);
    // A push against an edge that moves nothing sends no events.
    if (p == before) return;
    emit(EventType::SCROLLING);
    const Size view = getContentSize(), inner = inner_->getContentSize();
    // An edge event is sent on arrival, when that axis changed and now sits at its limit. Exact
    // comparison works because clampPosition returns the limit itself, worked out by the same
    // expression.
    if (p.x != before.x && p.x == 0) emit(EventType::SCROLL_TO_LEFT);
    if (p.x != before.x && p.x == std::min(0.0f, view.width - inner.width)) emit(EventType::SCROLL_TO_RIGHT);
    // The container's lowest position shows its top, and y = 0 shows its bottom.
    if (p.y != before.y && p.y == std::min(0.0f, view.height - inner.height)) emit(EventType::SCROLL_TO_TOP);
    if (p.y != before.y && p.y == 0) emit(EventType::SCROLL_TO_BOTTOM);
}

// --- scroll-to --------------------------------------------------------------------------------------

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float range = inner_->getContentSize().width - getContentSize().width;
    float x = range > 0 ? -range * std::clamp(percent, 0.0f, 100.0f) / 100.0f : 0;
    startAutoScroll(Vec2(x, inner_->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float range = inner_->getContentSize().height - getContentSize().height;
    // Percent counts from the top, where y is -range, hence the 1 minus. With a range of 200, 25
    // percent gives -200 * 0.75 = -150, which getScrolledPercentVertical turns back into 25.
    float y = range > 0 ? -range * (1 - std::clamp(percent, 0.0f, 100.0f) / 100.0f) : 0;
    startAutoScroll(Vec2(inner_->getPositionX(), y), seconds, attenuated);
}

float ScrollView::getScrolledPercentHorizontal() const {
    float range = inner_->getContentSize().width - getContentSize().width;
    return range > 0 ? -inner_->getPositionX() / range * 100 : 0;
}

float ScrollView::getScrolledPercentVertical() const {
    float range = inner_->getContentSize().height - getContentSize().height;
    return range > 0 ? (1 + inner_->getPositionY() / range) * 100 : 0;
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    stopAutoScroll();
    // Written as a negation so that NaN also counts as no duration. The jump is immediate and
    // sends no AUTOSCROLL_ENDED.
    if (!(seconds > 0)) {
        moveTo(target);
        return;
    }
    autoScrolling_ = true;
    attenuated_ = attenuated;
    autoFrom_ = inner_->getPosition();
    // Clamped up front, so the easing runs over the distance that can really be covered.
    autoTo_ = clampPosition(target);
    autoElapsed_ = 0;
    autoDuration_ = seconds;
    schedule([this](float dt) { autoScrollStep(dt); }, 0, REPEAT_FOREVER, 0, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    autoElapsed_ += dt;
    // Frame times summed in float fall a hair short of round durations; end on the frame that reaches it.
    float t = autoElapsed_ >= autoDuration_ - 1e-4f ? 1.0f : autoElapsed_ / autoDuration_;
    // Attenuated scrolling is a cubic ease-out: half-way through the time, 1 - 0.5^3 = 0.875 of
    // the distance is done.
    float f = attenuated_ ? 1 - std::pow(1 - t, 3.0f) : t;
    // The last step uses the target itself, not the interpolation, so rounding cannot leave it
    // just short of an edge.
    moveTo(t >= 1 ? autoTo_ : autoFrom_ + (autoTo_ - autoFrom_) * f);
    if (t >= 1) {
        // Stopped before the event is sent, so a callback can start another auto-scroll without it
        // being cancelled here.
        stopAutoScroll();
        emit(EventType::AUTOSCROLL_ENDED);
    }
}

// --- dragging ---------------------------------------------------------------------------------------

void ScrollView::press(Touch* touch) {
    // A press alone does not stop an auto-scroll; that waits until the finger has moved far enough
    // to be a drag.
    pressed_ = true;
    dragging_ = false;
    touchStart_ = touch->getLocation();
}

void ScrollView::move(Touch* touch) {
    if (!pressed_ || direction_ == Direction::NONE) return;
    // Finger movement in the view's own space, along the scroll direction only.
    Vec2 from = convertToNodeSpace(touchStart_), to = convertToNodeSpace(touch->getLocation());
    // Movement across the scroll direction is dropped before the threshold test, so a sideways
    // swipe does not start a drag in a vertical view.
    Vec2 moved = alongDirection(to - from);
    if (!dragging_) {
        if (std::hypot(moved.x, moved.y) <= kDragThreshold) return;
        dragging_ = true;
        stopAutoScroll();
        // Taken when the drag starts, not at the press, as an auto-scroll may have moved the
        // container in between.
        containerAtPress_ = inner_->getPosition();
        emit(EventType::SCROLLING_BEGAN);
    }
    // Worked out from the whole movement since the press, not added up step by step, so after
    // overshooting an edge the container waits until the finger has come back as far.
    moveTo(containerAtPress_ + moved);
}

void ScrollView::release() {
    // A touch that stayed within the threshold sent no SCROLLING_BEGAN, so it gets no
    // SCROLLING_ENDED either.
    if (dragging_) emit(EventType::SCROLLING_ENDED);
    pressed_ = false;
    dragging_ = false;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    press(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Widget::onTouchMoved(touch);
    move(touch);
}

void ScrollView::onTouchEnded(Touch* touch) {
    Widget::onTouchEnded(touch);
    release();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Widget::onTouchCancelled(touch);
    release();
}

// Lets a drag begin on a child widget: its touch events run the same press, move and release steps
// as touches on the view.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isEnabled() || !isTouchEnabled()) return;
    switch (type) {
    case TouchEventType::BEGAN:
        press(touch);
        break;
    case TouchEventType::MOVED:
        move(touch);
        // Once the movement is a drag, the child is told to give up its touch so that the gesture
        // is not also taken as a tap on it.
        if (dragging_) sender->cancelCurrentTouch();
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        release();
        break;
    }
}

// --- children go into the inner container -----------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { inner_->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content lives in the inner container; any other node, such as the clipper, is left to the
    // base.
    if (child && child->getParent() == inner_) inner_->removeChild(child, cleanup);
    else Widget::removeChild(child, cleanup);
}

// Empties the container only, so the clipper and the container stay in place for later children.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

} // namespace stage
