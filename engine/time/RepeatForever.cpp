/*
 * Restarts an inner action each time it ends, on a clock of its own in innerElapsed_. step()
 * drives the inner update() directly and carries leftover time into the next run.
 */
#include "engine/time/RepeatForever.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace stage {

namespace {
constexpr double kEpsilon = 1e-5;
// A very short inner action and a long frame must not spin for ever.
constexpr int kMaxRunsPerStep = 1000;
} // namespace

RepeatForever* RepeatForever::create(Action* action) { return createWithInit<RepeatForever>(action); }

bool RepeatForever::init(Action* action) {
    if (!action) {
        logError("RepeatForever::create: null action");
        return false;
    }
    inner_ = action;
    setDuration(action->getDuration());
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerElapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::cancel() {
    Action::cancel();
    // Passed down so that a nested composite stops its own loop too.
    inner_->cancel();
}

void RepeatForever::step(float dt) {
    double d = inner_->getDuration();
    innerElapsed_ += std::max(0.f, dt);
    for (int runs = 0; runs < kMaxRunsPerStep; ++runs) {
        if (d > 0 && innerElapsed_ + kEpsilon < d) {
            inner_->update(static_cast<float>(innerElapsed_ / d));
            return;
        }
        inner_->update(1);
        // A callback in the inner action may have cancelled this one, which must then not restart
        // it.
        if (cancelled_) return;
        Node* target = target_;
        inner_->stop();
        inner_->startWithTarget(target);
        // Subtracting a zero duration would never use up the time, so one run per step is enough.
        if (d <= 0) {
            innerElapsed_ = 0;
            return;
        }
        // With d = 0.5 and 1.2 s on the clock, two runs finish and the third gets 0.2 / 0.5 = 0.4.
        innerElapsed_ -= d;
    }
    // At the run limit the remaining time is discarded.
    innerElapsed_ = 0;
}

void RepeatForever::update(float t) { inner_->update(t); }

Action* RepeatForever::clone() const { return create(inner_->clone()); }

} // namespace stage
