#pragma once

#include "engine/time/ActionInstant.h"

namespace stage {

/// Removes the target from its parent (with clean-up by default, which stops this action too).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    Action* clone() const override;

  private:
    bool cleanup_ = true;
};

} // namespace stage
