#pragma once

#include "engine/time/ActionEase.h"

namespace stage {

/// Sine ease-in-out: slow at both ends.
class EaseSineInOut : public ActionEase {
  public:
    static EaseSineInOut* create(Action* action);
    float ease(float t) const override;
    Action* clone() const override;
};

} // namespace stage
