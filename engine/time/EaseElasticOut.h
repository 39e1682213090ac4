#pragma once

#include "engine/time/ActionEase.h"

namespace stage {

/// Overshoots and springs back to the end value; `period` in units of progress (default 0.3).
class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(Action* action, float period = 0.3f);
    float ease(float t) const override;
    Action* clone() const override;

  private:
    float period_ = 0.3f;
};

} // namespace stage
