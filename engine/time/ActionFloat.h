#pragma once

#include "engine/time/ActionInterval.h"

#include <functional>

namespace stage {

/// Tweens a number from `from` to `to` over `duration` seconds and hands each value to `callback`
/// (once per frame, and with exactly `to` at the end). The callback may stop the action.
class ActionFloat : public ActionInterval {
  public:
    using Callback = std::function<void(float value)>;
    static ActionFloat* create(float duration, float from, float to, Callback callback);
    bool init(float duration, float from, float to, Callback callback);
    void update(float t) override;
    Action* clone() const override;

  private:
    float from_ = 0, to_ = 0;
    Callback callback_;
};

} // namespace stage
