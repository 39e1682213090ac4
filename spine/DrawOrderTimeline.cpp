/*
 * Rewrites the skeleton's draw order from the key in force. The order is a list of slot pointers
 * filled from the skeleton's slots, and alpha plays no part because an order cannot be mixed.
 */
#include "spine/DrawOrderTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

DrawOrderTimeline::DrawOrderTimeline(std::size_t frameCount, std::size_t)
    : Timeline(Kind::DrawOrder, frameCount, 1, {makePropertyId(Property::DrawOrder, 0)}), orders_(frameCount) {}

void DrawOrderTimeline::setFrame(std::size_t frame, float time, std::vector<int> drawOrder) {
    frames_[frame] = time;
    orders_[frame] = std::move(drawOrder);
}

namespace {
void setupOrder(Skeleton& skeleton) {
    auto& order = skeleton.drawOrder();
    const auto& slots = skeleton.slots();
    // Writes by index, so the draw order must already have an entry for each slot.
    for (std::size_t i = 0; i < slots.size(); ++i) order[i] = slots[i].get();
}
} // namespace

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float, MixBlend blend,
                              MixDirection direction) const {
    // Keys are not applied while mixing out.
    if (direction == MixDirection::Out) {
        if (blend == MixBlend::Setup) setupOrder(skeleton);
        return;
    }
    if (time < frames_[0]) {
        if (blend == MixBlend::Setup || blend == MixBlend::First) setupOrder(skeleton);
        return;
    }
    const std::vector<int>& keyed = orders_[search(time)];
    if (keyed.empty()) {
        setupOrder(skeleton);
        return;
    }
    auto& order = skeleton.drawOrder();
    const auto& slots = skeleton.slots();
    // A key of {2, 0, 1} puts slot 2 at the back. Positions beyond a shorter key keep their
    // current slot.
    for (std::size_t i = 0; i < keyed.size() && i < order.size(); ++i)
        order[i] = slots[static_cast<std::size_t>(keyed[i])].get();
}

} // namespace spine
