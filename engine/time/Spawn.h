#pragma once

#include "engine/base/Vector.h"
#include "engine/time/ActionInterval.h"

#include <initializer_list>

namespace stage {

/// Runs actions at the same time. Its duration is the longest of theirs; shorter ones hold their end
/// state. Null entries are skipped with an error log.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* createWithVector(const Vector<Action*>& actions);
    bool init(const Vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void cancel() override;
    Action* clone() const override;

  private:
    Vector<Action*> actions_;
    std::vector<bool> finished_;
};

} // namespace stage
