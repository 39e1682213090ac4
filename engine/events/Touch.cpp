/*
 * Starts a touch with all three locations equal, then shifts two of them per move.
 */
#include "engine/events/Touch.h"

namespace stage {

Touch* Touch::create(int id, const Vec2& location) { return createWithInit<Touch>(id, location); }

bool Touch::init(int id, const Vec2& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

void Touch::moveTo(const Vec2& location) {
    // Copied before the overwrite; otherwise getDelta() would return zero.
    previous_ = location_;
    location_ = location;
}

} // namespace stage
