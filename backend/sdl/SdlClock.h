#pragma once

#include "engine/director/Clock.h"

#include <cstdint>

namespace stage {

/// Real time for a window: the seconds since the previous frame, clamped to `maxStep` so a stall
/// (a dragged window, a debugger) never makes the game jump. Waits out the rest of `interval`
/// when a frame came early, so the loop does not spin faster than the frame rate.
class SdlClock : public Clock {
  public:
    explicit SdlClock(float interval = 1.0f / 60, float maxStep = 0.1f);
    float nextFrameDelta() override;
    void reset() override;
    void setInterval(float seconds) { interval_ = seconds; }

  private:
    float interval_;
    float maxStep_;
    uint64_t last_ = 0;
};

} // namespace stage
