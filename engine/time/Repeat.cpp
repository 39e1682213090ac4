/*
 * Splits one overall progress value into consecutive runs of an inner action, which is started and
 * stopped once per run.
 */
#include "engine/time/Repeat.h"

#include "engine/base/Log.h"

namespace stage {

namespace {
constexpr double kEpsilon = 1e-5;
} // namespace

Repeat* Repeat::create(Action* action, unsigned times) { return createWithInit<Repeat>(action, times); }

bool Repeat::init(Action* action, unsigned times) {
    if (!action) {
        logError("Repeat::create: null action");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    // Between runs the inner action is already stopped, so it is not stopped again.
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::cancel() {
    ActionInterval::cancel();
    inner_->cancel();
}

// With 3 runs of 1 s, t = 0.5 means 1.5 s: the first run is finished and the second gets 0.5.
void Repeat::update(float t) {
    double now = static_cast<double>(t) * duration_;
    double d = inner_->getDuration();
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double local = now - completed_ * d;
        // t = 1 finishes all runs still due, despite rounding. A zero-length run also ends here,
        // before the division by d.
        if (t >= 1 || local + kEpsilon >= d) {
            inner_->update(1);
            // The inner update may have cancelled this action; continuing would start another run.
            if (cancelled_) return;
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>(local / d));
        return;
    }
}

Action* Repeat::clone() const { return create(inner_->clone(), times_); }

} // namespace stage
