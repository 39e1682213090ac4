/*
 * Stores a closure and runs it from update(), whatever the progress value.
 */
#include "engine/time/CallFunc.h"

namespace stage {

CallFunc* CallFunc::create(std::function<void()> callback) { return createWithInit<CallFunc>(std::move(callback)); }

bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}

void CallFunc::update(float) {
    if (callback_) callback_();
}

// Copies the closure, so captured pointers are shared with the clone.
Action* CallFunc::clone() const { return create(callback_); }

} // namespace stage
