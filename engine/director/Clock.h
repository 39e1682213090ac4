#pragma once

namespace stage {

/// The frame loop's time source, injected by the host (a fixed step headless, real time in a window).
class Clock {
  public:
    virtual ~Clock() = default;
    /// Seconds to advance for the frame about to run (≥ 0).
    virtual float nextFrameDelta() = 0;
    /// Called when the frame loop restarts after a stop, so a long pause does not become one huge frame.
    virtual void reset() {}
};

} // namespace stage
