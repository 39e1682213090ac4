#pragma once

#include <string>

namespace spine {

struct EventData;

/// One event key of an animation: its definition plus the values the key sets. Owned by the event
/// timeline; AnimationState hands out const pointers valid as long as the SkeletonData.
class Event {
  public:
    /// Starts from the definition's defaults.
    Event(float time, const EventData& data);

    const EventData& data() const { return *data_; }
    /// Key time in seconds of animation time.
    float time() const { return time_; }

    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1;  ///< Only meaningful when the definition has audio.
    float balance = 0; ///< -1 (left) .. 1 (right).

  private:
    const EventData* data_;
    float time_;
};

} // namespace spine
