#pragma once

#include "engine/time/ActionInterval.h"

namespace stage {

/// Waits `duration` seconds and does nothing.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override;
};

} // namespace stage
