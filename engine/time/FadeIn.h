#pragma once

#include "engine/time/FadeTo.h"

namespace stage {

/// Fades the target's opacity from its current value to 255.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    Action* clone() const override;
};

} // namespace stage
