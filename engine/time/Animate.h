#pragma once

#include "engine/base/RefPtr.h"
#include "engine/time/ActionInterval.h"
#include "engine/time/Animation.h"

namespace stage {

/// Plays an Animation on the target by calling `Node::setAnimationFrame(frame, index)` whenever the
/// shown frame changes. Frame i shows from i × delay; the last frame stays at the end. An animation
/// without frames does nothing and is done at once.
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    Animation* getAnimation() const { return animation_.get(); }

  private:
    RefPtr<Animation> animation_;
    long shown_ = -1;
};

} // namespace stage
