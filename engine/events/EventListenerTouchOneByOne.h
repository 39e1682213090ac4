#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

namespace stage {

class Touch;

/// Touches one at a time. `onTouchBegan` returns true to claim the touch; only a claimer gets that
/// touch's moved / ended / cancelled calls. A swallowing claimer hides the touch from every listener
/// after it. Without `onTouchBegan` the listener claims nothing.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    /// Default false.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    /// Ids of the touches this listener has claimed and not yet seen end.
    const std::vector<int>& getClaimedTouches() const { return claimed_; }

  private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool init() { return true; }
    template <class T, class... A> friend T* createWithInit(A&&...);
    friend class EventDispatcher;

    bool swallow_ = false;
    std::vector<int> claimed_;
};

} // namespace stage
