#pragma once

#include "spine/IkConstraintData.h"
#include "spine/Updatable.h"

#include <vector>

namespace spine {

class Bone;
class Skeleton;

/// Rotates one bone, or bends a parent/child pair, so the chain reaches the target bone.
class IkConstraint : public Updatable {
  public:
    IkConstraint(const IkConstraintData& data, Skeleton& skeleton);

    const IkConstraintData& data() const { return data_; }
    std::vector<Bone*> bones;
    Bone* target;
    // Values animations write; setup = data.
    int bendDirection;
    bool compress, stretch;
    float mix, softness;

    void update(Physics physics) override;
    bool isActive() const override { return active_; }
    void setActive(bool active) { active_ = active; }
    void setToSetupPose();

    /// One bone toward a world point.
    static void apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform, float alpha);
    /// Parent and child toward a world point. Needs both bones to inherit normally; otherwise no effect.
    static void apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                      bool uniform, float softness, float alpha);

  private:
    const IkConstraintData& data_;
    bool active_ = false;
};

} // namespace spine
