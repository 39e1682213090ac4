#pragma once

#include "engine/base/Color.h"
#include "engine/time/ActionInterval.h"

namespace stage {

/// Changes the target's own colour to (r, g, b) over `duration` seconds.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, {r, g, b}); }
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  private:
    Color3B start_;
    Color3B end_;
};

} // namespace stage
