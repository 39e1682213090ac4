#pragma once

#include "engine/time/ActionEase.h"

namespace stage {

/// Power ease-in-out: t^rate for the first half, mirrored for the second (rate 1 = linear).
class EaseInOut : public ActionEase {
  public:
    static EaseInOut* create(Action* action, float rate);
    float ease(float t) const override;
    Action* clone() const override;

  private:
    float rate_ = 1;
};

} // namespace stage
