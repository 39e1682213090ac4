#pragma once

#include "spine/Timeline.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace spine {

class Skeleton;
class Event;

/// A named set of timelines. Owned by SkeletonData; immutable once loaded.
class Animation {
  public:
    /// `duration` in seconds (the time of the last key over all timelines).
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }

    /// True when some timeline animates one of `ids`.
    bool hasTimeline(const std::vector<PropertyId>& ids) const;

    /// Applies every timeline at `time` seconds. With `loop` (and a non-zero duration) both times wrap into
    /// the duration first. Events in (lastTime, time] go to `events` when non-null. Use AnimationState for
    /// mixing between animations; this is the plain one-animation path.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) const;

  private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::unordered_set<PropertyId> propertyIds_;
    float duration_;
};

} // namespace spine
