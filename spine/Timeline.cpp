#include "spine/Timeline.h"

namespace spine {

PropertyId makePropertyId(Property property, uint32_t index, uint64_t extra) {
    // property in the top byte, the owner index below it, the attachment serial in the low 32 bits
    return (static_cast<uint64_t>(property) << 56) ^ (static_cast<uint64_t>(index & 0xffffff) << 32) ^
           (extra & 0xffffffffu);
}

Timeline::Timeline(Kind kind, std::size_t frameCount, std::size_t frameEntries,
                   std::vector<PropertyId> propertyIds)
    : frames_(frameCount * frameEntries), kind_(kind), frameEntries_(frameEntries),
      propertyIds_(std::move(propertyIds)) {}

std::size_t Timeline::search(float time) const {
    const std::size_t n = frames_.size();
    // keys are few per timeline: a linear scan beats a binary search here
    for (std::size_t i = frameEntries_; i < n; i += frameEntries_) {
        if (frames_[i] > time) return i - frameEntries_;
    }
    return n - frameEntries_;
}

} // namespace spine
