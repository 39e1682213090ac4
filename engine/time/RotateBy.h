#pragma once

#include "engine/time/ActionInterval.h"

namespace stage {

/// Rotates the target by `degrees` (clockwise positive) over `duration` seconds.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    float delta_ = 0;
    float start_ = 0;
};

} // namespace stage
