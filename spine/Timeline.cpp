#include "spine/Timeline.h"

namespace spine {

PropertyId makePropertyId(Property property, uint32_t index, uint64_t extra) {
    // property in the top byte, the owner index below it, the attachment serial in the low 32 bits
    return (static_cast<uint64_t>(property) << 56) ^ (static_cast<uint64_t>(index & 0xffffff) << 32) ^
           (extra & 0xffffffffu);
}

Timeline::Timeline(Kind kind, std::size_t frameCount, std::size_t frameEntries, std::vector<PropertyId> propertyIds)
    : frames_(frameCount * frameEntries), kind_(kind), frameEntries_(frameEntries),
      propertyIds_(std::move(propertyIds)) {}

} // namespace spine
