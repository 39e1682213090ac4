#pragma once

#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace stage {

/// Hears custom events of one name.
class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom&)>;
    /// An empty callback makes a listener that hears nothing.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return name_; }

  private:
    EventListenerCustom() : EventListener(Kind::Custom) {}
    bool init(const std::string& eventName, Callback callback);
    template <class T, class... A> friend T* createWithInit(A&&...);
    friend class EventDispatcher;

    std::string name_;
    Callback callback_;
};

} // namespace stage
