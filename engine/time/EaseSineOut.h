#pragma once

#include "engine/time/ActionEase.h"

namespace stage {

/// Sine ease-out: ends slow.
class EaseSineOut : public ActionEase {
  public:
    static EaseSineOut* create(Action* action);
    float ease(float t) const override;
    Action* clone() const override;
};

} // namespace stage
