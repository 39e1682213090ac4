/*
 * Moves progress along a quarter sine wave that flattens towards the end.
 */
#include "engine/time/EaseSineOut.h"

#include <cmath>
#include <new>

namespace stage {

EaseSineOut* EaseSineOut::create(Action* action) {
    auto* e = new (std::nothrow) EaseSineOut();
    if (e && e->initWithAction(action)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

// Halfway through, the result is already about 0.707.
float EaseSineOut::ease(float t) const { return std::sin(t * 1.5707963267948966f); }

Action* EaseSineOut::clone() const { return create(inner_->clone()); }

} // namespace stage
