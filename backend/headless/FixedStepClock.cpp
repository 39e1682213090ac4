/*
 * Hands out one constant step for each frame and counts the frames.
 */
#include "backend/headless/FixedStepClock.h"

#include "engine/base/Log.h"

#include <cmath>

namespace stage {

FixedStepClock::FixedStepClock(float step) : step_(step) {
    // The negated test also catches NaN, which `step <= 0` would let through.
    if (!(step > 0) || !std::isfinite(step)) {
        logError("FixedStepClock: step %g s is not positive; using 1/60 s", static_cast<double>(step));
        step_ = 1.0f / 60;
    }
}

float FixedStepClock::nextFrameDelta() {
    ++frames_;
    return step_;
}

} // namespace stage
