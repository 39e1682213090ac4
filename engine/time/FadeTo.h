#pragma once

#include "engine/time/ActionInterval.h"

#include <cstdint>

namespace stage {

/// Changes the target's own opacity to `opacity` (0..255) over `duration` seconds.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

} // namespace stage
