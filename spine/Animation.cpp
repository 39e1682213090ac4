/*
 * Gathers the property ids of an animation's timelines once, so hasTimeline can answer by set
 * lookups, and plays the animation by passing each timeline the same, possibly wrapped, times.
 */
#include "spine/Animation.h"

#include <cmath>

namespace spine {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    for (const auto& timeline : timelines_)
        for (PropertyId id : timeline->propertyIds()) propertyIds_.insert(id);
}

Animation::~Animation() = default;

bool Animation::hasTimeline(const std::vector<PropertyId>& ids) const {
    for (PropertyId id : ids)
        if (propertyIds_.count(id)) return true;
    return false;
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                      float alpha, MixBlend blend, MixDirection direction) const {
    // With duration 2, time 5 becomes 1 and time 2 becomes 0. A negative lastTime is left alone,
    // so it still lies before a key at 0.
    if (loop && duration_ != 0) {
        time = std::fmod(time, duration_);
        if (lastTime > 0) lastTime = std::fmod(lastTime, duration_);
    }
    for (const auto& timeline : timelines_) timeline->apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

} // namespace spine
