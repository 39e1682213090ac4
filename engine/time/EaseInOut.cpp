/*
 * Bends progress with two mirrored power curves that meet at 0.5.
 */
#include "engine/time/EaseInOut.h"

#include <cmath>
#include <new>

namespace stage {

EaseInOut* EaseInOut::create(Action* action, float rate) {
    auto* e = new (std::nothrow) EaseInOut();
    if (e && e->initWithAction(action)) {
        e->rate_ = rate;
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

Action* EaseInOut::clone() const { return create(inner_->clone(), rate_); }

} // namespace stage
