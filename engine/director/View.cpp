/*
 * Converts between frame pixels and design points, and turns the host's raw touches into `Touch`
 * objects for the event dispatcher. Each change of frame size, design size or policy goes through
 * `updateScale`, whose two factors the viewport, visible area and conversions all rely on.
 * `touches_` maps a host id to its touch from begin to end or cancel and owns one reference to
 * each. Moves and ends for ids not in that map are ignored.
 */
#include "engine/director/View.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

namespace {

// NaN fails the comparisons and infinity the finite checks, so `updateScale` never divides by zero
// or by a non-finite size.
bool validSize(float w, float h) { return w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h); }

} // namespace

View* View::create(const std::string& title, Size frameSize) { return createWithInit<View>(title, frameSize); }

bool View::init(const std::string& title, Size frameSize) {
    if (!validSize(frameSize.width, frameSize.height)) {
        logError("View::create(\"%s\"): frame size %gx%g is not positive", title.c_str(),
                 static_cast<double>(frameSize.width), static_cast<double>(frameSize.height));
        return false;
    }
    title_ = title;
    frameSize_ = frameSize;
    // Until a design size is set, one point equals one pixel.
    designSize_ = frameSize;
    updateScale();
    return true;
}

View::~View() {
    for (auto& [id, touch] : touches_) touch->release();
}

void View::setFrameSize(Size pixels) {
    if (!validSize(pixels.width, pixels.height)) {
        logError("View::setFrameSize: %gx%g is not positive; keeping %gx%g", static_cast<double>(pixels.width),
                 static_cast<double>(pixels.height), static_cast<double>(frameSize_.width),
                 static_cast<double>(frameSize_.height));
        return;
    }
    frameSize_ = pixels;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!validSize(width, height)) {
        logError("View::setDesignResolutionSize: %gx%g is not positive; keeping %gx%g", static_cast<double>(width),
                 static_cast<double>(height), static_cast<double>(designSize_.width),
                 static_cast<double>(designSize_.height));
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    updateScale();
}

// For an 800x600 design in a 1600x900 frame the ratios are 2 and 1.5. ExactFit uses both and
// stretches; NoBorder takes 2, so the design is 1200 pixels high and is cropped; ShowAll takes
// 1.5, so it is 1200 pixels wide with 200 free on either side.
void View::updateScale() {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::ExactFit:
        scaleX_ = sx;
        scaleY_ = sy;
        break;
    case ResolutionPolicy::NoBorder:
        scaleX_ = scaleY_ = std::max(sx, sy);
        break;
    case ResolutionPolicy::ShowAll:
        scaleX_ = scaleY_ = std::min(sx, sy);
        break;
    }
}

Rect View::getViewportRect() const {
    float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    // Centres the scaled design in the frame. The origin is negative on an axis that overflows:
    // -150 in y for the NoBorder case above.
    return {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    // In that NoBorder case 900 / 2 leaves 450 of the 600 points visible, starting at y = 75. The
    // `min` keeps rounding from reporting more than the design size.
    return {std::min(designSize_.width, frameSize_.width / scaleX_),
            std::min(designSize_.height, frameSize_.height / scaleY_)};
}

Vec2 View::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

// Screen y grows downwards and design y upwards, hence the subtraction from the frame height.
// Positions outside the viewport are not clamped and give points outside the design area.
Vec2 View::screenToPoint(float px, float py) const {
    Rect vp = getViewportRect();
    return {(px - vp.origin.x) / scaleX_, (frameSize_.height - py - vp.origin.y) / scaleY_};
}

Vec2 View::pointToScreen(const Vec2& point) const {
    Rect vp = getViewportRect();
    return {point.x * scaleX_ + vp.origin.x, frameSize_.height - (point.y * scaleY_ + vp.origin.y)};
}

void View::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    if (!ids || !xs || !ys) return;
    std::vector<Touch*> began;
    // Dispatch works on raw pointers, and a handler may cancel touches meanwhile, which drops the
    // map's reference; these extra references keep the objects alive until it returns.
    std::vector<RefPtr<Touch>> keep;
    for (int i = 0; i < count; ++i) {
        // An id already down is skipped, even when it appears twice in one call. A begin with a
        // bad position is never stored, so its later moves and end are ignored too.
        if (touches_.count(ids[i]) || !std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
        // Listeners see small ids: the lowest one no finger holds now.
        int id = 0;
        // With ids 0 and 2 in use, the next finger gets 1.
        while (std::any_of(touches_.begin(), touches_.end(), [id](const auto& e) { return e.second->getId() == id; }))
            ++id;
        Touch* touch = Touch::create(id, screenToPoint(xs[i], ys[i]));
        // This is the map's own reference; `handleEnd` takes it over, or the destructor releases
        // it.
        touch->retain();
        touches_[ids[i]] = touch;
        keep.emplace_back(touch);
        began.push_back(touch);
    }
    if (!began.empty())
        Director::getInstance()->getEventDispatcher()->dispatchTouches(EventDispatcher::TouchPhase::Began, began);
}

void View::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    if (!ids || !xs || !ys) return;
    std::vector<Touch*> moved;
    std::vector<RefPtr<Touch>> keep;
    for (int i = 0; i < count; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end() || !std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
        it->second->moveTo(screenToPoint(xs[i], ys[i]));
        keep.emplace_back(it->second);
        moved.push_back(it->second);
    }
    if (!moved.empty())
        Director::getInstance()->getEventDispatcher()->dispatchTouches(EventDispatcher::TouchPhase::Moved, moved);
}

void View::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    handleEnd(count, ids, xs, ys, false);
}

void View::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    handleEnd(count, ids, xs, ys, true);
}

// Shared by end and cancel. Coordinates are optional: when they are null or not finite, the touch
// ends at its last known position.
void View::handleEnd(int count, const intptr_t ids[], const float xs[], const float ys[], bool cancelled) {
    if (!ids) return;
    std::vector<Touch*> ended;
    std::vector<RefPtr<Touch>> keep;
    for (int i = 0; i < count; ++i) {
        auto it = touches_.find(ids[i]);
        if (it == touches_.end()) continue;
        Touch* touch = it->second;
        // The map forgets it first, so a handler that starts a new touch cannot meet this one.
        touches_.erase(it);
        if (xs && ys && std::isfinite(xs[i]) && std::isfinite(ys[i])) touch->moveTo(screenToPoint(xs[i], ys[i]));
        // Takes over the reference the map held instead of adding one, so the touch is let go when
        // `keep` goes out of scope after the dispatch.
        keep.push_back(RefPtr<Touch>::adopt(touch));
        ended.push_back(touch);
    }
    if (!ended.empty())
        Director::getInstance()->getEventDispatcher()->dispatchTouches(
            cancelled ? EventDispatcher::TouchPhase::Cancelled : EventDispatcher::TouchPhase::Ended, ended);
}

void View::cancelAllTouches() {
    std::vector<intptr_t> ids;
    // The ids are copied first because `handleEnd` erases from the map as it goes.
    for (auto& [id, touch] : touches_) ids.push_back(id);
    if (ids.empty()) return;
    handleEnd(static_cast<int>(ids.size()), ids.data(), nullptr, nullptr, true);
}

bool View::handleKey(const EventKeyboard& event) {
    return Director::getInstance()->getEventDispatcher()->dispatchKey(event);
}

} // namespace stage
