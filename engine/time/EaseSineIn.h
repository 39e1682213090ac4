#pragma once

#include "engine/time/ActionEase.h"

namespace stage {

/// Sine ease-in: starts slow.
class EaseSineIn : public ActionEase {
  public:
    static EaseSineIn* create(Action* action);
    float ease(float t) const override;
    Action* clone() const override;
};

} // namespace stage
