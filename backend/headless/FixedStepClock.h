#pragma once

#include "engine/director/Clock.h"

namespace stage {

/// Headless time: every frame advances by the same step, so a run is exactly repeatable.
class FixedStepClock : public Clock {
  public:
    /// `step` in seconds; non-positive or non-finite steps fall back to 1/60 with an error log.
    explicit FixedStepClock(float step = 1.0f / 60);
    float nextFrameDelta() override;
    float getStep() const { return step_; }
    /// Frames handed out so far, and their total time in seconds.
    long getFrames() const { return frames_; }
    double getElapsed() const { return frames_ * static_cast<double>(step_); }

  private:
    float step_;
    long frames_ = 0;
};

} // namespace stage
