/*
 * Interpolates opacity from the value read at start to a fixed end value.
 */
#include "engine/time/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace stage {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createWithInit<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = std::round(start_ + (end_ - start_) * t);
    // t can exceed 1, as EaseElasticOut::ease does: 0 to 200 at t = 1.5 gives 300, which must be
    // clamped before the cast.
    target_->setOpacity(static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v));
}

Action* FadeTo::clone() const { return create(duration_, end_); }

} // namespace stage
