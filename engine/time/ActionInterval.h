#pragma once

#include "engine/time/Action.h"

namespace stage {

/// An action that lasts `getDuration()` seconds. `step` accumulates elapsed time and calls `update`
/// with elapsed / duration clamped to 0..1 (a zero duration completes at the first step).
class ActionInterval : public Action {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds since start (may run past the duration by the last frame's excess).
    double getElapsed() const { return elapsed_; }

  protected:
    bool initWithDuration(float seconds);

    double elapsed_ = 0;
    bool started_ = false;
};

} // namespace stage
