/*
 * Finds at start the RotateBy delta that leads to an absolute angle.
 */
#include "engine/time/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace stage {

RotateTo* RotateTo::create(float duration, float degrees) { return createWithInit<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return RotateBy::init(duration, 0);
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // The short way round: the difference folded into [-180, 180).
    float diff = std::fmod(end_ - start_, 360.f);
    // fmod keeps the sign, so both directions need folding: 350 to 10 gives -340, then 20. An
    // exact half turn becomes -180.
    if (diff >= 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}

Action* RotateTo::clone() const { return create(duration_, end_); }

} // namespace stage
