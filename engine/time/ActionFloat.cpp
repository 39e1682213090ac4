/*
 * Turns progress into a number between two ends and passes it to a callback.
 */
#include "engine/time/ActionFloat.h"

namespace stage {

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback) {
    return createWithInit<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, Callback callback) {
    from_ = from;
    to_ = to;
    callback_ = std::move(callback);
    return initWithDuration(duration);
}

void ActionFloat::update(float t) {
    // From 10 to 20, t = 0.25 gives 12.5; the end passes to_ itself, free of rounding.
    if (callback_) callback_(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

Action* ActionFloat::clone() const { return create(duration_, from_, to_, callback_); }

} // namespace stage
