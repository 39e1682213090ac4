#pragma once

#include "spine/BoneData.h"
#include "spine/EventData.h"
#include "spine/IkConstraintData.h"
#include "spine/PathConstraintData.h"
#include "spine/PhysicsConstraintData.h"
#include "spine/Skin.h"
#include "spine/SlotData.h"
#include "spine/TransformConstraintData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spine {

class Animation;

/// Everything loaded from one skeleton file: immutable setup data shared by any number of Skeletons.
/// Owns all of it; the raw pointers handed out stay valid for its lifetime.
class SkeletonData {
  public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string name; ///< The file's stem.
    std::string version, hash;
    float x = 0, y = 0, width = 0, height = 0; ///< Setup-pose bounds (informational).
    float referenceScale = 100;
    float fps = 30;
    std::string imagesPath, audioPath;

    /// Parents precede children; index = position.
    std::vector<std::unique_ptr<BoneData>> bones;
    /// Index = setup draw order.
    std::vector<std::unique_ptr<SlotData>> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    /// The skin named "default", or null.
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<IkConstraintData>> ikConstraints;
    std::vector<std::unique_ptr<TransformConstraintData>> transformConstraints;
    std::vector<std::unique_ptr<PathConstraintData>> pathConstraints;
    std::vector<std::unique_ptr<PhysicsConstraintData>> physicsConstraints;

    // Lookups by exact name; null when absent.
    BoneData* findBone(std::string_view name) const;
    SlotData* findSlot(std::string_view name) const;
    Skin* findSkin(std::string_view name) const;
    EventData* findEvent(std::string_view name) const;
    Animation* findAnimation(std::string_view name) const;
    IkConstraintData* findIkConstraint(std::string_view name) const;
    TransformConstraintData* findTransformConstraint(std::string_view name) const;
    PathConstraintData* findPathConstraint(std::string_view name) const;
    PhysicsConstraintData* findPhysicsConstraint(std::string_view name) const;
};

} // namespace spine
