/*
 * Creates keyboard listeners, whose two callbacks start empty and are assigned afterwards.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace stage {

EventListenerKeyboard* EventListenerKeyboard::create() { return createWithInit<EventListenerKeyboard>(); }

} // namespace stage
