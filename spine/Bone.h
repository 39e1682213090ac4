#pragma once

#include "spine/BoneData.h"
#include "spine/Updatable.h"

#include <vector>

namespace spine {

class Skeleton;

/// Per-skeleton state of one bone: the local pose (written by animations), the applied pose (what
/// constraints read and write) and the world transform. World matrix [a b; c d]: columns are the world
/// images of the bone's local x and y axes. Angles in degrees, counter-clockwise.
class Bone : public Updatable {
  public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    const BoneData& data() const { return data_; }
    Skeleton& skeleton() const { return skeleton_; }
    Bone* parent() const { return parent_; }
    const std::vector<Bone*>& children() const { return children_; }

    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
    // Applied pose.
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    // World transform (identity until the first updateWorldTransform).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    bool isActive() const override { return active_; }
    void setActive(bool active) { active_ = active; }
    /// Update-cache bookkeeping.
    bool sorted = false;

    /// Computes the world transform from the applied pose (same as updateWorldTransform()).
    void update(Physics physics) override;
    /// World transform from the local pose (also copies it to the applied pose).
    void updateWorldTransform();
    /// World transform from the given values, which become the applied pose.
    void updateWorldTransformWith(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                                  float shearY);
    /// Recomputes the applied pose from the world transform (after a constraint edited it directly).
    void updateAppliedTransform();
    void setToSetupPose();

    float getWorldRotationX() const;
    float getWorldRotationY() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    void worldToLocal(float worldX, float worldY, float& outX, float& outY) const;
    void localToWorld(float localX, float localY, float& outX, float& outY) const;
    /// Like worldToLocal/localToWorld, in the parent's space (root: skeleton space).
    void worldToParent(float worldX, float worldY, float& outX, float& outY) const;
    void parentToWorld(float parentX, float parentY, float& outX, float& outY) const;
    float worldToLocalRotation(float worldRotation) const;
    float localToWorldRotation(float localRotation) const;
    /// Rotates the world transform by `degrees`; the applied pose is stale until updateAppliedTransform.
    void rotateWorld(float degrees);

  private:
    friend class Skeleton;
    void computeWorld();
    const BoneData& data_;
    Skeleton& skeleton_;
    Bone* parent_;
    std::vector<Bone*> children_;
    bool active_ = true;
};

} // namespace spine
