#pragma once

#include "engine/base/RefPtr.h"
#include "engine/time/Action.h"

namespace stage {

/// Runs `action` again and again until stopped. Time past the end of one run goes to the next; an inner
/// action of zero duration runs once per frame.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return false; }
    void cancel() override;
    Action* clone() const override;

  private:
    RefPtr<Action> inner_;
    double innerElapsed_ = 0;
};

} // namespace stage
