#pragma once

#include "engine/time/Action.h"

namespace stage {

/// An action with no duration: its first step calls `update(1)` and it is done.
class ActionInstant : public Action {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  protected:
    bool done_ = false;
};

} // namespace stage
