/*
 * Registers one custom listener per requested name with the director's dispatcher, and each
 * listener appends the event's name to a shared list. That list gives both the arrival order and
 * the counts.
 */
#include "support/EventRecorder.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace support {

EventRecorder::EventRecorder(std::initializer_list<std::string> names)
    : EventRecorder(std::vector<std::string>(names)) {}

EventRecorder::EventRecorder(const std::vector<std::string>& names) {
    stage::EventDispatcher* d = stage::Director::getInstance()->getEventDispatcher();
    for (const std::string& name : names) {
        // The callback captures this, so the recorder must stay at the same address while its
        // listeners are registered. A name listed twice gets two listeners.
        auto* l = stage::EventListenerCustom::create(
            name, [this](stage::EventCustom& e) { received_.push_back(e.getEventName()); });
        // Before every other listener, so a handler that ends the test scene cannot hide the event.
        d->addEventListenerWithFixedPriority(l, -1000000);
        listeners_.emplace_back(l);
    }
}

EventRecorder::~EventRecorder() {
    stage::EventDispatcher* d = stage::Director::getInstance()->getEventDispatcher();
    for (auto& l : listeners_) d->removeEventListener(l.get());
}

int EventRecorder::count(const std::string& name) const {
    return static_cast<int>(std::count(received_.begin(), received_.end(), name));
}

} // namespace support
