#pragma once

#include <cstdint>

namespace stage {

class View;

/// Synthetic fingers for headless runs: each call delivers one touch phase to the view at frame pixel
/// coordinates (origin top-left, y down), exactly as a device would. Ids are the device's finger ids.
/// With no view given, the director's view at the time of the call is used; without one, nothing happens.
class HeadlessTouchInput {
  public:
    explicit HeadlessTouchInput(View* view = nullptr) : view_(view) {}

    void began(intptr_t id, float x, float y);
    void moved(intptr_t id, float x, float y);
    void ended(intptr_t id, float x, float y);
    void cancelled(intptr_t id, float x, float y);

  private:
    View* target() const;
    View* view_;
};

} // namespace stage
