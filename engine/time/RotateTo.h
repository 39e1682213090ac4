#pragma once

#include "engine/time/RotateBy.h"

namespace stage {

/// Rotates the target to `degrees` over `duration` seconds, the short way round (at most 180°).
class RotateTo : public RotateBy {
  public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  private:
    float end_ = 0;
};

} // namespace stage
