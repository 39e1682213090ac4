#pragma once

#include "engine/time/FadeTo.h"

namespace stage {

/// Fades the target's opacity from its current value to 0.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    Action* clone() const override;
};

} // namespace stage
