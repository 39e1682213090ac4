/*
 * Holds the live state of one path constraint, where current values sit beside a reference to the
 * setup values they are blended against. Timelines write `position`, `spacing` and the mixes
 * straight into the public fields, and they do so only while the constraint is active.
 */
#pragma once

#include "spine/PathConstraintData.h"
#include "spine/Updatable.h"

#include <vector>

namespace spine {

class Bone;
class PathAttachment;
class Skeleton;
class Slot;

/// Places and rotates bones along the path attachment shown by the target slot.
class PathConstraint : public Updatable {
  public:
    PathConstraint(const PathConstraintData& data, Skeleton& skeleton);

    const PathConstraintData& data() const { return data_; }
    std::vector<Bone*> bones;
    Slot* target;
    float position, spacing, mixRotate, mixX, mixY;

    void update(Physics physics) override;
    bool isActive() const override { return active_; }
    void setActive(bool active) { active_ = active; }
    void setToSetupPose();

  private:
    float* computeWorldPositions(PathAttachment& path, int spacesCount, bool tangents);
    static void addBeforePosition(float p, const float* temp, int i, float* out, int o);
    static void addAfterPosition(float p, const float* temp, int i, float* out, int o);
    static void addCurvePosition(float p, float x1, float y1, float cx1, float cy1, float cx2, float cy2, float x2,
                                 float y2, float* out, int o, bool tangents);

    // Kept as a reference, so the data object must outlive this constraint.
    const PathConstraintData& data_;
    // Starts out inactive, so timelines leave the constraint alone until setActive(true).
    bool active_ = false;
    std::vector<float> spaces_, positions_, world_, curves_, lengths_, segments_;
};

} // namespace spine
