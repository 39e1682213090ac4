#pragma once

#include "spine/Enums.h"

namespace spine {

/// One step of a skeleton's update cache: a bone's world transform or a constraint.
class Updatable {
  public:
    virtual ~Updatable() = default;
    virtual void update(Physics physics) = 0;
    /// Inactive items (skin-required and not in the current skin) are skipped.
    virtual bool isActive() const = 0;
};

} // namespace spine
