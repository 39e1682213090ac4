#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

#include <functional>

namespace stage {

/// Hears key presses and releases. Listeners go in the dispatcher's priority order (the front-most
/// bound node first); a callback that returns true has used the key and the listeners behind it
/// hear nothing of it. An empty callback passes the key on.
class EventListenerKeyboard : public EventListener {
  public:
    using Callback = std::function<bool(const EventKeyboard&)>;
    static EventListenerKeyboard* create();

    Callback onKeyPressed;
    Callback onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
    bool init() { return true; }
    template <class T, class... A> friend T* createWithInit(A&&...);
};

} // namespace stage
