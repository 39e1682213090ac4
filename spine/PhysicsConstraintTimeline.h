#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

class PhysicsConstraint;

/// One setting of a physics constraint (`property` = PhysicsInertia .. PhysicsMix). Constraint index -1
/// drives every constraint whose matching "global" flag is set. The mass timeline keys mass; the
/// constraint stores its inverse.
class PhysicsConstraintTimeline : public CurveTimeline {
  public:
    PhysicsConstraintTimeline(Property property, std::size_t frameCount, int constraintIndex);

    void setFrame(std::size_t frame, float time, float value);
    int constraintIndex() const { return constraintIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    void applyTo(PhysicsConstraint& c, float time, float alpha, MixBlend blend) const;

    Property property_;
    int constraintIndex_;
};

/// Restarts physics simulations when a key is crossed (like an event). Index -1 = every constraint.
class PhysicsResetTimeline : public Timeline {
  public:
    PhysicsResetTimeline(std::size_t frameCount, int constraintIndex);

    void setFrame(std::size_t frame, float time) { frames_[frame] = time; }
    int constraintIndex() const { return constraintIndex_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    int constraintIndex_;
};

} // namespace spine
