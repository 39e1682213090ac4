/*
 * Binds an action to its node and unbinds it; starting clears an earlier cancel.
 */
#include "engine/time/Action.h"

namespace stage {

void Action::startWithTarget(Node* target) {
    target_ = target;
    cancelled_ = false;
}

void Action::stop() { target_ = nullptr; }

} // namespace stage
