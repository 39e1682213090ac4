/*
 * Completes in a single step; starting it again resets done_.
 */
#include "engine/time/ActionInstant.h"

namespace stage {

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update, so code run by update already sees isDone() as true.
    done_ = true;
    update(1);
}

} // namespace stage
