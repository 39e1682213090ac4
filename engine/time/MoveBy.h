#pragma once

#include "engine/base/Geometry.h"
#include "engine/time/ActionInterval.h"

namespace stage {

/// Moves the target by `delta` points over `duration` seconds, from where it is at start.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    Vec2 delta_;
    Vec2 start_;
};

} // namespace stage
