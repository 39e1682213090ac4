/*
 * Creates a listener for one event name; an empty callback is stored as it is, since the
 * dispatcher tests it before calling.
 */
#include "engine/events/EventListenerCustom.h"

namespace stage {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return createWithInit<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, Callback callback) {
    name_ = eventName;
    callback_ = std::move(callback);
    return true;
}

} // namespace stage
