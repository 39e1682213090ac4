#pragma once

#include <string>

namespace spine {

/// An event definition with the defaults its keys start from. Owned by SkeletonData.
struct EventData {
    explicit EventData(std::string name_) : name(std::move(name_)) {}

    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath; ///< Empty when the event has no audio.
    float volume = 1;
    float balance = 0;
};

} // namespace spine
