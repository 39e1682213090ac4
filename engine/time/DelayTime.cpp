/*
 * Creates and clones an action whose only content is its duration; its update() is empty.
 */
#include "engine/time/DelayTime.h"

namespace stage {

DelayTime* DelayTime::create(float duration) {
    auto* a = new (std::nothrow) DelayTime();
    if (!a) return nullptr;
    a->setDuration(duration);
    a->autorelease();
    return a;
}

Action* DelayTime::clone() const { return create(duration_); }

} // namespace stage
