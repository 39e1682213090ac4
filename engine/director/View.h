#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"

#include <cstdint>
#include <map>
#include <string>

namespace stage {

class EventDispatcher;
class Touch;

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    ExactFit = 0, ///< stretch each axis to fill (may distort)
    NoBorder = 1, ///< uniform scale that fills the frame; the excess is cropped
    ShowAll = 2,  ///< uniform scale that shows everything; bars on two sides
};

/// The rendering surface as the engine sees it: a frame in pixels, a design resolution in points, and
/// the entry points for touches from the device. The host creates it (with a window or without).
class View : public Ref {
  public:
    /// A view with a frame of `frameSize` pixels; design resolution = frame size, policy ExactFit.
    static View* create(const std::string& title, Size frameSize = {1920, 1080});

    const std::string& getTitle() const { return title_; }
    /// Frame size in pixels. Changing it recomputes the scale of the current policy.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }

    /// Points the scenes lay themselves out in. Non-positive sizes are ignored with an error log.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Pixels per point on each axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Where the design area lands on the frame, in pixels (bottom-left origin; negative when cropped).
    Rect getViewportRect() const;
    /// The part of the design area that shows, in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    /// Frame pixel (origin top-left, y down) to world point (origin bottom-left, y up).
    Vec2 screenToPoint(float px, float py) const;
    /// The inverse: world point to frame pixel (origin top-left, y down).
    Vec2 pointToScreen(const Vec2& point) const;

    /// Touch entry points: `count` touches with device ids and frame pixel coordinates (y down).
    /// Dispatched at once to the director's event dispatcher. A began for an id already down is ignored;
    /// moves and ends for unknown ids are ignored, and so are non-finite coordinates. Listeners see
    /// small touch ids (the lowest one free when the finger came down), not the device ids. Null arrays
    /// deliver nothing; for ends and cancels null coordinates keep the last known location.
    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
    /// Key entry point: dispatched at once to the director's event dispatcher. True when a listener
    /// used the key.
    bool handleKey(const EventKeyboard& event);
    /// Ends every touch that is down with a cancel (the app going to the background).
    void cancelAllTouches();
    std::size_t getActiveTouchCount() const { return touches_.size(); }

    ~View() override;

  private:
    View() = default;
    bool init(const std::string& title, Size frameSize);
    template <class T, class... A> friend T* createWithInit(A&&...);
    void updateScale();
    void handleEnd(int count, const intptr_t ids[], const float xs[], const float ys[], bool cancelled);

    std::string title_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
    std::map<intptr_t, Touch*> touches_;
};

} // namespace stage
