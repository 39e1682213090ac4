/*
 * Holds the frames and timing that Animate reads, raising a negative delay to 0 and a loop count
 * of 0 to 1.
 */
#include "engine/time/Animation.h"

#include <algorithm>

namespace stage {

Animation* Animation::create(const Vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    return createWithInit<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const Vector<Ref*>& frames, float delayPerUnit, unsigned loops) {
    frames_ = frames;
    delayPerUnit_ = std::max(0.f, delayPerUnit);
    loops_ = std::max(1u, loops);
    return true;
}

// Computed afresh from the current frames: 8 frames at 0.1 s played twice give 1.6 s.
float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delayPerUnit_ * static_cast<float>(loops_);
}

} // namespace stage
