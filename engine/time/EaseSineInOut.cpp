/*
 * Moves progress along half a cosine wave, rescaled to 0..1.
 */
#include "engine/time/EaseSineInOut.h"

#include <cmath>
#include <new>

namespace stage {

EaseSineInOut* EaseSineInOut::create(Action* action) {
    auto* e = new (std::nothrow) EaseSineInOut();
    if (e && e->initWithAction(action)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

// The cosine falls from 1 to -1, so t = 0.25 gives about 0.146.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(t * 3.141592653589793f) - 1); }

Action* EaseSineInOut::clone() const { return create(inner_->clone()); }

} // namespace stage
