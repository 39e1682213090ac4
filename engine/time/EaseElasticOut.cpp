/*
 * Adds a decaying sine wave to the end value.
 */
#include "engine/time/EaseElasticOut.h"

#include <cmath>
#include <new>

namespace stage {

EaseElasticOut* EaseElasticOut::create(Action* action, float period) {
    auto* e = new (std::nothrow) EaseElasticOut();
    if (e && e->initWithAction(action)) {
        // ease() divides by the period, so zero or less becomes 0.3.
        e->period_ = period > 0 ? period : 0.3f;
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    // The quarter-period shift starts the sine at -1, which cancels the +1 at t = 0.
    float s = period_ / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * 6.283185307179586f / period_) + 1;
}

Action* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }

} // namespace stage
