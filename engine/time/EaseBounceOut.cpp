/*
 * Maps progress onto four parabolic arcs of equal steepness that meet at the value 1.
 */
#include "engine/time/EaseBounceOut.h"

#include <cmath>
#include <new>

namespace stage {

EaseBounceOut* EaseBounceOut::create(Action* action) {
    auto* e = new (std::nothrow) EaseBounceOut();
    if (e && e->initWithAction(action)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

// 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75. The later arcs dip to 0.75,
// 0.9375 and 0.984375.
float EaseBounceOut::ease(float t) const {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

Action* EaseBounceOut::clone() const { return create(inner_->clone()); }

} // namespace stage
