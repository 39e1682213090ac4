#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace stage {

/// A frame-by-frame animation: frames (sprite frames, for sprites; retained), seconds per frame, and
/// how many times it plays. Shared data: several Animate actions may play one Animation.
class Animation : public Ref {
  public:
    /// `delayPerUnit` in seconds (≥ 0); `loops` ≥ 1.
    static Animation* create(const Vector<Ref*>& frames, float delayPerUnit, unsigned loops = 1);
    bool init(const Vector<Ref*>& frames, float delayPerUnit, unsigned loops);

    const Vector<Ref*>& getFrames() const { return frames_; }
    void addFrame(Ref* frame) { frames_.pushBack(frame); }
    float getDelayPerUnit() const { return delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    /// frames × delay × loops, in seconds.
    float getDuration() const;

  private:
    Vector<Ref*> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
};

} // namespace stage
