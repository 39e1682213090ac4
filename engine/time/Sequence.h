#pragma once

#include "engine/base/Vector.h"
#include "engine/time/ActionInterval.h"

#include <initializer_list>

namespace stage {

/// Runs actions one after the other. Its duration is the sum of theirs. Within one frame, time left
/// after a step ends goes to the next step, so `{MoveTo 0.25 s, CallFunc}` calls in the frame where the
/// move ends, and instant steps between timed ones run on time. Null entries are skipped with an error
/// log; an empty sequence is done at its first step.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* createWithVector(const Vector<Action*>& actions);
    bool init(const Vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    Action* clone() const override;

  private:
    Vector<Action*> actions_;
    std::size_t current_ = 0;
    double currentStart_ = 0;
    bool currentStarted_ = false;
};

} // namespace stage
