#pragma once

#include "engine/time/ActionInstant.h"

namespace stage {

/// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
    Action* clone() const override;
};

} // namespace stage
