#pragma once

#include "engine/base/RefPtr.h"
#include "engine/time/ActionInterval.h"

namespace stage {

/// Wraps a timed action and reshapes its progress curve; same duration as the inner action.
/// Subclasses supply `ease(t)`; it maps 0 to 0 and 1 to 1 and may overshoot in between.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    Action* getInnerAction() const { return inner_.get(); }
    virtual float ease(float t) const = 0;

  protected:
    /// Fails (with an error log) for a null inner action.
    bool initWithAction(Action* action);

    RefPtr<Action> inner_;
};

} // namespace stage
