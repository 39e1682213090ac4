#include "spine/PhysicsConstraint.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"

namespace spine {

PhysicsConstraint::PhysicsConstraint(const PhysicsConstraintData& data, Skeleton& skeleton)
    : bone(skeleton.bones()[data.bone->index].get()), data_(data), skeleton_(skeleton) {
    setToSetupPose();
}

void PhysicsConstraint::setToSetupPose() {
    inertia = data_.inertia;
    strength = data_.strength;
    damping = data_.damping;
    massInverse = data_.massInverse;
    wind = data_.wind;
    gravity = data_.gravity;
    mix = data_.mix;
}

void PhysicsConstraint::reset() { reset_ = true; }
void PhysicsConstraint::translate(float, float) {}
void PhysicsConstraint::rotate(float, float, float) {}
void PhysicsConstraint::update(Physics) {}

} // namespace spine
