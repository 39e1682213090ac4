/*
 * Declares a timed scale action that stores a start and an end pair.
 */
#pragma once

#include "engine/time/ActionInterval.h"

namespace stage {

/// Scales the target to (sx, sy) over `duration` seconds.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    // Protected because ScaleBy recomputes the end pair from the start pair each time it starts.
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

} // namespace stage
