#pragma once

#include "engine/time/ScaleTo.h"

namespace stage {

/// Multiplies the target's scale by (fx, fy) over `duration` seconds.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  private:
    float factorX_ = 1, factorY_ = 1;
};

} // namespace stage
