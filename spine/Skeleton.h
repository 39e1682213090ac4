#pragma once

#include "spine/Bone.h"
#include "spine/Color.h"
#include "spine/IkConstraint.h"
#include "spine/PathConstraint.h"
#include "spine/PhysicsConstraint.h"
#include "spine/Slot.h"
#include "spine/TransformConstraint.h"

#include <memory>
#include <string_view>
#include <vector>

namespace spine {

class Attachment;
class SkeletonData;
class Skin;

/// One posed instance of a SkeletonData (which must outlive it). Starts in the setup pose with identity
/// world transforms until the first updateWorldTransform. Units: skeleton units, degrees, seconds.
class Skeleton {
  public:
    explicit Skeleton(const SkeletonData& data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return data_; }
    /// Same order as the data; index = BoneData::index.
    const std::vector<std::unique_ptr<Bone>>& bones() const { return bones_; }
    const std::vector<std::unique_ptr<Slot>>& slots() const { return slots_; }
    /// Slots back to front; timelines may reorder it (it always holds every slot once).
    std::vector<Slot*>& drawOrder() { return drawOrder_; }
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }
    const std::vector<std::unique_ptr<IkConstraint>>& ikConstraints() const { return ik_; }
    const std::vector<std::unique_ptr<TransformConstraint>>& transformConstraints() const { return transform_; }
    const std::vector<std::unique_ptr<PathConstraint>>& pathConstraints() const { return path_; }
    const std::vector<std::unique_ptr<PhysicsConstraint>>& physicsConstraints() const { return physics_; }
    Bone* rootBone() const { return bones_.empty() ? nullptr : bones_[0].get(); }

    // Lookups by exact name; null when absent.
    Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name) const;
    IkConstraint* findIkConstraint(std::string_view name) const;
    TransformConstraint* findTransformConstraint(std::string_view name) const;
    PathConstraint* findPathConstraint(std::string_view name) const;
    PhysicsConstraint* findPhysicsConstraint(std::string_view name) const;

    /// The current skin (null = only the default skin).
    Skin* skin() const { return skin_; }
    /// Switches skin: slots showing the old skin's attachment for a key get the new skin's one for the same
    /// key; with no old skin, slots take the new skin's attachment for their setup name. Other slots keep
    /// theirs (call setSlotsToSetupPose for a clean switch). Rebuilds the update cache. Null = no skin.
    /// Not owned: a skin built at run time (Skin::addSkin) must outlive its use here.
    void setSkin(Skin* skin);
    /// By name; false (and a logged-free no-op) when the data has no such skin. Empty name = no skin.
    bool setSkin(std::string_view name);

    /// Current skin first, then the default skin; null when neither has it or the key is empty.
    Attachment* getAttachment(int slotIndex, std::string_view key) const;
    Attachment* getAttachment(std::string_view slotName, std::string_view key) const;
    /// Shows the attachment `key` on the slot (empty key = none). False when the slot or attachment is
    /// unknown (the slot is then unchanged).
    bool setAttachment(std::string_view slotName, std::string_view key);

    void setToSetupPose();
    void setBonesToSetupPose();
    /// Colours, attachments and draw order back to setup.
    void setSlotsToSetupPose();

    /// Rebuilds the evaluation order of bones and constraints (after changing skins or activity).
    void updateCache();
    /// The evaluation order updateWorldTransform runs.
    const std::vector<Updatable*>& updateCacheList() const { return cache_; }
    /// Copies local poses to applied poses, then runs the update cache.
    void updateWorldTransform(Physics physics);
    /// Variant that treats `parent` (a bone of another skeleton) as the root's parent.
    void updateWorldTransform(Physics physics, const Bone& parent);

    /// Advances the physics clock by `delta` seconds.
    void update(float delta) { time += delta; }

    /// Axis-aligned bounds of every visible attachment's world vertices (regions, meshes; clipping ignored).
    /// Zero size when nothing is shown.
    void getBounds(float& outX, float& outY, float& outWidth, float& outHeight) const;

    /// Feeds an extra world movement to every physics constraint (see PhysicsConstraint::translate).
    void physicsTranslate(float x, float y);
    void physicsRotate(float x, float y, float degrees);

    Color color;
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    /// Physics clock, seconds.
    float time = 0;
    /// Effective vertical scale (negated when yDown is set).
    float getScaleY() const { return yDown ? -scaleY : scaleY; }
    /// Process-wide "y grows downward" flag, as renderers with a y-down screen use.
    static bool yDown;

  private:
    /// Copies every bone's local pose to its applied pose.
    void resetApplied();
    void sortBone(Bone* bone);
    void sortReset(const std::vector<Bone*>& bones);
    void sortIk(IkConstraint& c);
    void sortTransform(TransformConstraint& c);
    void sortPath(PathConstraint& c);
    void sortPhysics(PhysicsConstraint& c);
    void sortPathSlot(const Skin& skin, int slotIndex, Bone& slotBone);
    void sortPathAttachment(Attachment* attachment, Bone& slotBone);

    const SkeletonData& data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<Slot*> drawOrder_;
    std::vector<std::unique_ptr<IkConstraint>> ik_;
    std::vector<std::unique_ptr<TransformConstraint>> transform_;
    std::vector<std::unique_ptr<PathConstraint>> path_;
    std::vector<std::unique_ptr<PhysicsConstraint>> physics_;
    std::vector<Updatable*> cache_;
    Skin* skin_ = nullptr;
    mutable std::vector<float> boundsScratch_; // getBounds' world vertices, kept between calls
};

} // namespace spine
