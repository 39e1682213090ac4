#pragma once

#include "engine/base/RefPtr.h"
#include "engine/time/ActionInterval.h"

namespace stage {

/// Runs `action` `times` times in a row (0 times: done at once). Each run restarts it from the target's
/// state at that moment; time past the end of one run goes to the next.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    Action* clone() const override;

  private:
    RefPtr<Action> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

} // namespace stage
