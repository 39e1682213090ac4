/*
 * Moves progress along a quarter cosine wave, flat at the start.
 */
#include "engine/time/EaseSineIn.h"

#include <cmath>
#include <new>

namespace stage {

EaseSineIn* EaseSineIn::create(Action* action) {
    auto* e = new (std::nothrow) EaseSineIn();
    if (e && e->initWithAction(action)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

// The constant is half of pi; t = 0.5 gives about 0.293.
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * 1.5707963267948966f); }

Action* EaseSineIn::clone() const { return create(inner_->clone()); }

} // namespace stage
