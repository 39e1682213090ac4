/*
 * Collects events whose keys were crossed between two times, regardless of alpha, blend and
 * direction.
 */
#include "spine/EventTimeline.h"

namespace spine {

EventTimeline::EventTimeline(std::size_t frameCount)
    : Timeline(Kind::Event, frameCount, 1, {makePropertyId(Property::Event, 0)}), events_(frameCount) {}

EventTimeline::~EventTimeline() = default;

void EventTimeline::setFrame(std::size_t frame, std::unique_ptr<Event> event) {
    // The time is read before the move empties `event`, which must not be null.
    frames_[frame] = event->time();
    events_[frame] = std::move(event);
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<const Event*>* events, float, MixBlend,
                          MixDirection) const {
    if (!events) return;
    // The list receives borrowed pointers; events_ keeps ownership.
    forEachCrossedKey(lastTime, time, [&](std::size_t key) { events->push_back(events_[key].get()); });
}

} // namespace spine
