#pragma once

#include "spine/PhysicsConstraintData.h"
#include "spine/Updatable.h"

namespace spine {

class Bone;
class Skeleton;

/// Spring simulation of one bone's position, rotation, scale and shear, stepped on the skeleton clock.
class PhysicsConstraint : public Updatable {
  public:
    PhysicsConstraint(const PhysicsConstraintData& data, Skeleton& skeleton);

    const PhysicsConstraintData& data() const { return data_; }
    Bone* bone;
    // Values animations write; setup = data.
    float inertia, strength, damping, massInverse, wind, gravity, mix;

    void update(Physics physics) override;
    bool isActive() const override { return active_; }
    void setActive(bool active) { active_ = active; }
    void setToSetupPose();
    /// Forgets the simulation state; the next update starts from the bone's current pose.
    void reset();
    /// The next update reacts as if the bone had moved an extra (x, y) in world space, e.g. when the whole
    /// skeleton is carried by a moving node. After moving skeleton x/y by (dx, dy), translate(-dx, -dy)
    /// teleports without a swing.
    void translate(float x, float y);
    /// Like translate, for a rotation by `degrees` around world point (x, y).
    void rotate(float x, float y, float degrees);

  private:
    const PhysicsConstraintData& data_;
    Skeleton& skeleton_;
    bool active_ = false;
    bool reset_ = true;
    float ux = 0, uy = 0, cx = 0, cy = 0, tx = 0, ty = 0;
    float xOffset = 0, xLag = 0, xVelocity = 0;
    float yOffset = 0, yLag = 0, yVelocity = 0;
    float rotateOffset = 0, rotateLag = 0, rotateVelocity = 0;
    float scaleOffset = 0, scaleLag = 0, scaleVelocity = 0;
    float remaining = 0, lastTime = 0;
};

} // namespace spine
