/*
 * Turns the target by a fixed angle, counted from its rotation at start.
 */
#include "engine/time/RotateBy.h"

#include "engine/scene/Node.h"

namespace stage {

RotateBy* RotateBy::create(float duration, float degrees) { return createWithInit<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from start_ each time, so rounding does not add up: 30 turned by 90 is 75 at t =
    // 0.5.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

Action* RotateBy::clone() const { return create(duration_, delta_); }

} // namespace stage
