/*
 * Forwards start, stop, cancel and progress to the inner action, bending the progress through ease
 * on the way.
 */
#include "engine/time/ActionEase.h"

#include "engine/base/Log.h"

namespace stage {

bool ActionEase::initWithAction(Action* action) {
    if (!action) {
        logError("ease: null inner action");
        return false;
    }
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::cancel() {
    ActionInterval::cancel();
    inner_->cancel();
}

// The end bypasses ease, so rounding in a curve can't leave the inner action short of 1.
void ActionEase::update(float t) { inner_->update(t >= 1 ? 1.f : ease(t)); }

} // namespace stage
