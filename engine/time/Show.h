#pragma once

#include "engine/time/ActionInstant.h"

namespace stage {

/// Makes the target visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
    Action* clone() const override;
};

} // namespace stage
