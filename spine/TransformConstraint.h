#pragma once

#include "spine/TransformConstraintData.h"
#include "spine/Updatable.h"

#include <vector>

namespace spine {

class Bone;
class Skeleton;

/// Blends bones' transforms toward (absolute) or by (relative) a target bone, in world or local space.
class TransformConstraint : public Updatable {
  public:
    TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton);

    const TransformConstraintData& data() const { return data_; }
    std::vector<Bone*> bones;
    Bone* target;
    float mixRotate, mixX, mixY, mixScaleX, mixScaleY, mixShearY;

    void update(Physics physics) override;
    bool isActive() const override { return active_; }
    void setActive(bool active) { active_ = active; }
    void setToSetupPose();

  private:
    void applyAbsoluteWorld();
    void applyRelativeWorld();
    void applyAbsoluteLocal();
    void applyRelativeLocal();

    const TransformConstraintData& data_;
    bool active_ = false;
};

} // namespace spine
