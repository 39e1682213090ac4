#pragma once

#include "engine/time/ActionInstant.h"

#include <functional>

namespace stage {

/// Calls a closure once. An empty closure does nothing. The closure may stop any action, remove the
/// target or replace the scene.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void update(float t) override;
    Action* clone() const override;

  private:
    std::function<void()> callback_;
};

} // namespace stage
