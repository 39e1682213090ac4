/*
 * Stores the frames of an image sequence, builds their region names and picks the frame a slot
 * shows.
 */
#include "spine/Sequence.h"

#include "spine/Slot.h"

#include <algorithm>

namespace spine {

namespace {
int nextSequenceId = 0;
}

Sequence::Sequence(int count) : regions(std::max(count, 0), nullptr), id_(nextSequenceId++) {}

std::unique_ptr<Sequence> Sequence::copy() const {
    auto out = std::make_unique<Sequence>(static_cast<int>(regions.size()));
    out->start = start;
    out->digits = digits;
    out->setupIndex = setupIndex;
    out->regions = regions;
    return out;
}

std::string Sequence::getPath(const std::string& basePath, int index) const {
    std::string number = std::to_string(start + index);
    // With start 1, digits 4 and index 0 the suffix is 0001; longer numbers stay whole.
    if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
    return basePath + number;
}

int Sequence::resolveIndex(const Slot& slot) const {
    int index = slot.sequenceIndex < 0 ? setupIndex : slot.sequenceIndex;
    int last = static_cast<int>(regions.size()) - 1;
    // Upper bound first: an empty list makes last -1, and the final line still returns 0.
    if (index > last) index = last;
    return index < 0 ? 0 : index;
}

} // namespace spine
