#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerCustom.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace support {

/// Hears the named custom events (fixed-priority listeners, so no node is needed) and keeps the order in
/// which they arrived. Make it after the test's HeadlessStage: a director reset removes its listeners.
class EventRecorder {
  public:
    EventRecorder(std::initializer_list<std::string> names);
    explicit EventRecorder(const std::vector<std::string>& names);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// Event names in arrival order.
    const std::vector<std::string>& received() const { return received_; }
    int count(const std::string& name) const;
    void clear() { received_.clear(); }

  private:
    std::vector<stage::RefPtr<stage::EventListenerCustom>> listeners_;
    std::vector<std::string> received_;
};

} // namespace support
