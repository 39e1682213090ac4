/*
 * Detaches the target from its parent in one instant step, using the clean-up flag stored by
 * `init`.
 */
#include "engine/time/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace stage {

RemoveSelf* RemoveSelf::create(bool cleanup) { return createWithInit<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    // Clean-up can stop this action during the call, so `update` touches no member afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Action* RemoveSelf::clone() const { return create(cleanup_); }

} // namespace stage
