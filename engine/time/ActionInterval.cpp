#include "engine/time/ActionInterval.h"

#include <algorithm>

namespace stage {

namespace {
// Float frame steps do not sum exactly (15 × 1/60 may fall just short of 0.25).
constexpr double kEpsilon = 1e-5;
} // namespace

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::max(0.f, dt);
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    if (elapsed_ + kEpsilon >= duration_) t = 1.0;
    update(static_cast<float>(std::min(1.0, t)));
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kEpsilon >= duration_; }

} // namespace stage
