/*
 * Creates touch listeners, which claim nothing until onTouchBegan is assigned.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace stage {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWithInit<EventListenerTouchOneByOne>();
}

} // namespace stage
