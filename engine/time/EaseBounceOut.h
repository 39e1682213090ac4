#pragma once

#include "engine/time/ActionEase.h"

namespace stage {

/// Bounces against the end value, like a dropped ball.
class EaseBounceOut : public ActionEase {
  public:
    static EaseBounceOut* create(Action* action);
    float ease(float t) const override;
    Action* clone() const override;
};

} // namespace stage
