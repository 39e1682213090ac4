#pragma once

#include <string>

namespace stage {

/// A custom event as its listeners see it: a name and no payload.
class EventCustom {
  public:
    explicit EventCustom(std::string name) : name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }

  private:
    std::string name_;
};

} // namespace stage
