/*
 * Looks up the parts of a loaded skeleton by name. Each lookup is a linear scan that compares
 * strings and returns the first match, so its cost grows with the list; code that needs an item
 * often should keep the pointer.
 */
#include "spine/SkeletonData.h"

#include "spine/Animation.h"

namespace spine {

namespace {
// Works for types with a public name member. The result is still owned by the vector's unique_ptr.
template <class T> T* findByName(const std::vector<std::unique_ptr<T>>& items, std::string_view name) {
    for (const auto& item : items)
        if (item->name == name) return item.get();
    return nullptr;
}
} // namespace

// Defined here because the header only forward-declares Animation, and destroying its unique_ptrs
// needs the complete type.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

BoneData* SkeletonData::findBone(std::string_view n) const { return findByName(bones, n); }
SlotData* SkeletonData::findSlot(std::string_view n) const { return findByName(slots, n); }
EventData* SkeletonData::findEvent(std::string_view n) const { return findByName(events, n); }
IkConstraintData* SkeletonData::findIkConstraint(std::string_view n) const { return findByName(ikConstraints, n); }
TransformConstraintData* SkeletonData::findTransformConstraint(std::string_view n) const {
    return findByName(transformConstraints, n);
}
PathConstraintData* SkeletonData::findPathConstraint(std::string_view n) const {
    return findByName(pathConstraints, n);
}
PhysicsConstraintData* SkeletonData::findPhysicsConstraint(std::string_view n) const {
    return findByName(physicsConstraints, n);
}

// Skin has a name() method instead of a name member, so findByName does not fit; the same goes for
// Animation below.
Skin* SkeletonData::findSkin(std::string_view n) const {
    for (const auto& skin : skins)
        if (skin->name() == n) return skin.get();
    return nullptr;
}

Animation* SkeletonData::findAnimation(std::string_view n) const {
    for (const auto& animation : animations)
        if (animation->name() == n) return animation.get();
    return nullptr;
}

} // namespace spine
