#include "spine/PathConstraint.h"

#include "spine/Bone.h"
#include "spine/PathAttachment.h"
#include "spine/Skeleton.h"
#include "spine/Slot.h"

namespace spine {

PathConstraint::PathConstraint(const PathConstraintData& data, Skeleton& skeleton)
    : target(skeleton.slots()[data.target->index].get()), data_(data) {
    for (const BoneData* boneData : data.bones) bones.push_back(skeleton.bones()[boneData->index].get());
    setToSetupPose();
}

void PathConstraint::setToSetupPose() {
    position = data_.position;
    spacing = data_.spacing;
    mixRotate = data_.mixRotate;
    mixX = data_.mixX;
    mixY = data_.mixY;
}

void PathConstraint::update(Physics) {}

} // namespace spine
