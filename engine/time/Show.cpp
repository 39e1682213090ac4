/*
 * Makes the target visible when updated; the time argument is ignored, and without a target
 * nothing happens.
 */
#include "engine/time/Show.h"

#include "engine/scene/Node.h"

namespace stage {

Show* Show::create() {
    auto* a = new (std::nothrow) Show();
    if (a) a->autorelease();
    return a;
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Action* Show::clone() const { return create(); }

} // namespace stage
