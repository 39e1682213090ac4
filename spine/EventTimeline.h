#pragma once

#include "spine/Event.h"
#include "spine/Timeline.h"

#include <memory>

namespace spine {

/// Fires events. Keys with lastTime < time <= the apply time fire in key order; when the time wrapped
/// (lastTime > time) the keys after lastTime fire first, then those up to time.
class EventTimeline : public Timeline {
  public:
    explicit EventTimeline(std::size_t frameCount);
    ~EventTimeline() override;

    void setFrame(std::size_t frame, std::unique_ptr<Event> event);
    const Event& event(std::size_t frame) const { return *events_[frame]; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    std::vector<std::unique_ptr<Event>> events_;
};

} // namespace spine
