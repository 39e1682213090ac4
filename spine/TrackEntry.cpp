/*
 * Converts a track entry's running time into animation time and completion time, and derives a
 * queued entry's delay from the latter.
 */
#include "spine/TrackEntry.h"

#include "spine/Animation.h"

#include <cmath>

namespace spine {

float TrackEntry::animationTime() const {
    if (loop_) {
        const float span = animationEnd_ - animationStart_;
        // An empty range would make fmod divide by zero and return NaN.
        if (span == 0) return animationStart_;
        return std::fmod(trackTime_, span) + animationStart_;
    }
    return std::fmin(trackTime_ + animationStart_, animationEnd_);
}

float TrackEntry::trackComplete() const {
    const float span = animationEnd_ - animationStart_;
    if (span != 0) {
        // With a span of 2 and a track time of 5, this gives 2 * (1 + 2) = 6.
        if (loop_) return span * (1 + std::floor(trackTime_ / span));
        if (trackTime_ < span) return span;
    }
    return trackTime_;
}

// If the previous entry completes at 2, a mix of 0.5 with delay 0 gives a delay of 1.5.
void TrackEntry::setMixDuration(float mixDuration, float delay) {
    mixDuration_ = mixDuration;
    // Same rule as AnimationState::addAnimation (no clamping: a negative delay starts the entry part-way in).
    if (delay <= 0) delay = previous_ ? delay + previous_->trackComplete() - mixDuration : 0;
    delay_ = delay;
}

void TrackEntry::reset() { *this = TrackEntry(); }

} // namespace spine
