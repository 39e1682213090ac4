#pragma once

#include "engine/time/MoveBy.h"

namespace stage {

/// Moves the target to `position` (parent space, points) over `duration` seconds.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  private:
    Vec2 end_;
};

} // namespace stage
