/*
 * Hides the target from update(), or does nothing without one; a clone has no state to copy.
 */
#include "engine/time/Hide.h"

#include "engine/scene/Node.h"

namespace stage {

Hide* Hide::create() {
    auto* a = new (std::nothrow) Hide();
    if (a) a->autorelease();
    return a;
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Action* Hide::clone() const { return create(); }

} // namespace stage
