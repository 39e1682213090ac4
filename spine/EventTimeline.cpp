#include "spine/EventTimeline.h"

#include <cfloat>

namespace spine {

EventTimeline::EventTimeline(std::size_t frameCount)
    : Timeline(Kind::Event, frameCount, 1, {makePropertyId(Property::Event, 0)}), events_(frameCount) {}

EventTimeline::~EventTimeline() = default;

void EventTimeline::setFrame(std::size_t frame, std::unique_ptr<Event> event) {
    frames_[frame] = event->time();
    events_[frame] = std::move(event);
}

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events,
                          float alpha, MixBlend blend, MixDirection direction) const {
    if (!events || frames_.empty()) return;
    if (lastTime > time) {
        apply(skeleton, lastTime, FLT_MAX, events, alpha, blend, direction);
        lastTime = -1;
    } else if (lastTime >= frames_.back()) {
        return;
    }
    if (time < frames_[0]) return;
    std::size_t i = 0;
    const std::size_t n = frames_.size();
    while (i < n && frames_[i] <= lastTime) ++i;
    for (; i < n && frames_[i] <= time; ++i) events->push_back(events_[i].get());
}

} // namespace spine
