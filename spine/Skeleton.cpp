/*
 * Builds a posed instance from skeleton data and turns its local poses into world transforms.
 * updateCache works out the order in which bones and constraints run and stores it in cache_;
 * updateWorldTransform copies local poses to applied poses and walks that list. The sort functions
 * communicate through each bone's sorted flag: set means the bone needs no further entry, cleared
 * means it must be listed, possibly again. Skins decide which skinRequired bones and constraints
 * are active, so setSkin rebuilds the order.
 */
#include "spine/Skeleton.h"

#include "spine/Attachment.h"
#include "spine/MathUtil.h"
#include "spine/MeshAttachment.h"
#include "spine/PathAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace spine {

bool Skeleton::yDown = false;

namespace {
template <class T> T* findByName(const std::vector<std::unique_ptr<T>>& items, std::string_view name) {
    for (const auto& item : items)
        if (item->data().name == name) return item.get();
    return nullptr;
}

// Constraints without skinRequired always pass. The others must be listed by the given skin,
// matched by address; the default skin is not consulted.
bool skinLists(const Skin* skin, const ConstraintData& data) {
    if (!data.skinRequired) return true;
    if (!skin) return false;
    return std::find(skin->constraints.begin(), skin->constraints.end(), &data) != skin->constraints.end();
}
} // namespace

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
    bones_.reserve(data.bones.size());
    for (const auto& boneData : data.bones) {
        // Reads bones_ while it is being filled, so the data must list every parent before its
        // children.
        Bone* parent = boneData->parent ? bones_[boneData->parent->index].get() : nullptr;
        bones_.push_back(std::make_unique<Bone>(*boneData, *this, parent));
        if (parent) parent->children_.push_back(bones_.back().get());
    }
    slots_.reserve(data.slots.size());
    for (const auto& slotData : data.slots) {
        slots_.push_back(std::make_unique<Slot>(*slotData, *bones_[slotData->boneData->index]));
        drawOrder_.push_back(slots_.back().get());
    }
    for (const auto& c : data.ikConstraints) ik_.push_back(std::make_unique<IkConstraint>(*c, *this));
    for (const auto& c : data.transformConstraints)
        transform_.push_back(std::make_unique<TransformConstraint>(*c, *this));
    for (const auto& c : data.pathConstraints) path_.push_back(std::make_unique<PathConstraint>(*c, *this));
    for (const auto& c : data.physicsConstraints) physics_.push_back(std::make_unique<PhysicsConstraint>(*c, *this));
    updateCache();
    // Setup attachments need the skins, so slots are posed once the skeleton exists.
    for (auto& slot : slots_) slot->setToSetupPose();
}

Skeleton::~Skeleton() = default;

Bone* Skeleton::findBone(std::string_view name) const { return findByName(bones_, name); }
Slot* Skeleton::findSlot(std::string_view name) const { return findByName(slots_, name); }
IkConstraint* Skeleton::findIkConstraint(std::string_view name) const { return findByName(ik_, name); }
TransformConstraint* Skeleton::findTransformConstraint(std::string_view name) const {
    return findByName(transform_, name);
}
PathConstraint* Skeleton::findPathConstraint(std::string_view name) const { return findByName(path_, name); }
PhysicsConstraint* Skeleton::findPhysicsConstraint(std::string_view name) const { return findByName(physics_, name); }

void Skeleton::setSkin(Skin* skin) {
    if (skin == skin_) return;
    if (skin) {
        if (skin_) {
            skin->attachAll(*this, *skin_);
        } else {
            for (size_t i = 0; i < slots_.size(); ++i) {
                const std::string& name = slots_[i]->data().attachmentName;
                if (name.empty()) continue;
                if (Attachment* attachment = skin->getAttachment(static_cast<int>(i), name))
                    slots_[i]->setAttachment(attachment);
            }
        }
    }
    // The branches above need the old skin in skin_, while updateCache reads the new one, so the
    // assignment belongs between them.
    skin_ = skin;
    updateCache();
}

bool Skeleton::setSkin(std::string_view name) {
    if (name.empty()) {
        setSkin(static_cast<Skin*>(nullptr));
        return true;
    }
    Skin* skin = data_.findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

Attachment* Skeleton::getAttachment(int slotIndex, std::string_view key) const {
    if (key.empty()) return nullptr;
    if (skin_)
        if (Attachment* attachment = skin_->getAttachment(slotIndex, key)) return attachment;
    if (data_.defaultSkin) return data_.defaultSkin->getAttachment(slotIndex, key);
    return nullptr;
}

Attachment* Skeleton::getAttachment(std::string_view slotName, std::string_view key) const {
    const SlotData* slot = data_.findSlot(slotName);
    return slot ? getAttachment(slot->index, key) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (key.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = getAttachment(slot->data().index, key);
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Resets the four kinds of constraint as well as the bones; setSlotsToSetupPose does not touch
// them.
void Skeleton::setBonesToSetupPose() {
    for (auto& bone : bones_) bone->setToSetupPose();
    for (auto& c : ik_) c->setToSetupPose();
    for (auto& c : transform_) c->setToSetupPose();
    for (auto& c : path_) c->setToSetupPose();
    for (auto& c : physics_) c->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    // Refilled from slots_ in data order, which discards any reordering done since.
    drawOrder_.clear();
    for (auto& slot : slots_) drawOrder_.push_back(slot.get());
    for (auto& slot : slots_) slot->setToSetupPose();
}

void Skeleton::updateCache() {
    cache_.clear();
    for (auto& bone : bones_) {
        // A skinRequired bone starts out marked as sorted, so sortBone passes over it as if it
        // were already listed. The skin's bones are reopened below; the rest stay inactive and out
        // of the cache.
        bone->sorted = bone->data().skinRequired;
        bone->active_ = !bone->sorted;
    }
    if (skin_) {
        // Listing a bone activates its ancestors too.
        for (const BoneData* boneData : skin_->bones) {
            for (Bone* bone = bones_[boneData->index].get(); bone; bone = bone->parent_) {
                bone->sorted = false;
                bone->active_ = true;
            }
        }
    }

    // One global order over all constraint kinds. Exports number them 0..n-1; a hand-written file may repeat
    // or skip numbers, so sort (stable: IK, transform, path, physics, each in file order) rather than drop
    // any.
    struct Entry {
        int order;
        std::function<void()> sort;
    };
    std::vector<Entry> constraints;
    for (auto& c : ik_) constraints.push_back({c->data().order, [this, p = c.get()] { sortIk(*p); }});
    for (auto& c : transform_) constraints.push_back({c->data().order, [this, p = c.get()] { sortTransform(*p); }});
    for (auto& c : path_) constraints.push_back({c->data().order, [this, p = c.get()] { sortPath(*p); }});
    for (auto& c : physics_) constraints.push_back({c->data().order, [this, p = c.get()] { sortPhysics(*p); }});
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // Each constraint lists the bones it needs, then itself, then reopens the bones below those it
    // changes. With root holding T and A, A holding B, and a one-bone IK on A aiming at T, the
    // cache becomes root, T, A, IK, B.
    for (const Entry& e : constraints) e.sort();
    // Picks up bones no constraint asked for and those reopened after their last listing.
    for (auto& bone : bones_) sortBone(bone.get());
}

void Skeleton::sortIk(IkConstraint& c) {
    c.setActive(c.target->isActive() && skinLists(skin_, c.data()));
    if (!c.isActive()) return;
    sortBone(c.target);
    // The first entry is the parent and the last is the child; with a single bone they are the
    // same, hence the separate branch.
    Bone* parent = c.bones.front();
    sortBone(parent);
    if (c.bones.size() == 1) {
        cache_.push_back(&c);
        sortReset(parent->children_);
        return;
    }
    Bone* child = c.bones.back();
    sortBone(child);
    cache_.push_back(&c);
    sortReset(parent->children_);
    // Must follow the reset, which clears the child together with the parent's other descendants.
    // Marking it again keeps it from being listed after the constraint, while bones below it stay
    // reopened.
    child->sorted = true;
}

void Skeleton::sortTransform(TransformConstraint& c) {
    c.setActive(c.target->isActive() && skinLists(skin_, c.data()));
    if (!c.isActive()) return;
    sortBone(c.target);
    for (Bone* bone : c.bones) {
        // sortBone stops at once on a marked bone, even if its parent has been reopened since, so
        // the parent is requested separately.
        if (c.data().local && bone->parent_) sortBone(bone->parent_);
        sortBone(bone);
    }
    cache_.push_back(&c);
    // All resets come before any marking. If one constrained bone lies below another, resetting
    // the outer one's children would otherwise clear the inner one's mark.
    for (Bone* bone : c.bones) sortReset(bone->children_);
    for (Bone* bone : c.bones) bone->sorted = true;
}

void Skeleton::sortPath(PathConstraint& c) {
    c.setActive(c.target->bone().isActive() && skinLists(skin_, c.data()));
    if (!c.isActive()) return;
    Slot& slot = *c.target;
    int slotIndex = slot.data().index;
    Bone& slotBone = slot.bone();
    // The path's shape depends on the bones that move it, so these must be listed before the
    // constraint. Candidates from every skin are included, which keeps the order valid when the
    // slot switches between their paths. Visiting a skin twice adds nothing, because sortBone
    // skips marked bones.
    if (skin_) sortPathSlot(*skin_, slotIndex, slotBone);
    if (data_.defaultSkin && data_.defaultSkin != skin_) sortPathSlot(*data_.defaultSkin, slotIndex, slotBone);
    for (const auto& skin : data_.skins) sortPathSlot(*skin, slotIndex, slotBone);
    // Also covers an attachment that was put on the slot directly and belongs to none of the
    // skins.
    sortPathAttachment(slot.attachment(), slotBone);
    for (Bone* bone : c.bones) sortBone(bone);
    cache_.push_back(&c);
    for (Bone* bone : c.bones) sortReset(bone->children_);
    for (Bone* bone : c.bones) bone->sorted = true;
}

void Skeleton::sortPhysics(PhysicsConstraint& c) {
    c.setActive(c.bone->isActive() && skinLists(skin_, c.data()));
    if (!c.isActive()) return;
    // The bone runs before the constraint and its descendants after it, so they follow the
    // adjusted bone.
    sortBone(c.bone);
    cache_.push_back(&c);
    sortReset(c.bone->children_);
    c.bone->sorted = true;
}

void Skeleton::sortPathSlot(const Skin& skin, int slotIndex, Bone& slotBone) {
    for (const Skin::Entry& e : skin.entriesForSlot(slotIndex)) sortPathAttachment(e.attachment.get(), slotBone);
}

void Skeleton::sortPathAttachment(Attachment* attachment, Bone& slotBone) {
    if (!attachment || attachment->type() != AttachmentType::Path) return;
    const auto& pathBones = static_cast<PathAttachment*>(attachment)->bones;
    // Without a bone list the path follows the slot's bone alone.
    if (pathBones.empty()) {
        sortBone(&slotBone);
        return;
    }
    // The list is a run of groups, each a count followed by that many bone indices: 2, 4, 7, 1, 4
    // means bones 4 and 7, then bone 4. A count reaching past the end is cut off there, and
    // indices outside bones_ are skipped.
    for (size_t i = 0; i < pathBones.size();) {
        int n = pathBones[i++];
        for (int end = static_cast<int>(i) + n; static_cast<int>(i) < end && i < pathBones.size(); ++i) {
            int index = pathBones[i];
            if (index >= 0 && static_cast<size_t>(index) < bones_.size()) sortBone(bones_[index].get());
        }
    }
}

// Both walks are iterative: a file may chain thousands of bones.
void Skeleton::sortBone(Bone* bone) {
    // Unsorted ancestors first, root-most first.
    size_t mark = cache_.size();
    // Climbs until it meets a marked bone, marking on the way, so a bone already listed is not
    // added twice. Nothing is appended when the bone itself is marked.
    for (Bone* b = bone; b && !b->sorted; b = b->parent_) {
        b->sorted = true;
        cache_.push_back(b);
    }
    // Only the new tail is turned round: B, A, root becomes root, A, B, so parents are computed
    // before children.
    std::reverse(cache_.begin() + static_cast<std::ptrdiff_t>(mark), cache_.end());
}

void Skeleton::sortReset(const std::vector<Bone*>& bones) {
    // Filled in reverse because the stack pops from the back, which visits the children in their
    // own order.
    std::vector<Bone*> pending(bones.rbegin(), bones.rend());
    while (!pending.empty()) {
        Bone* bone = pending.back();
        pending.pop_back();
        // An inactive bone keeps its mark and its subtree is not entered, so it cannot slip into
        // the cache.
        if (!bone->active_) continue;
        // The flag has to be read before it is cleared below, since only marked bones pass the
        // walk on to their children.
        if (bone->sorted) pending.insert(pending.end(), bone->children_.rbegin(), bone->children_.rend());
        bone->sorted = false;
    }
}

// Starting again from the local values keeps the previous update's applied pose from carrying over
// into the next one.
void Skeleton::resetApplied() {
    for (auto& bone : bones_) {
        Bone& b = *bone;
        b.ax = b.x, b.ay = b.y, b.arotation = b.rotation, b.ascaleX = b.scaleX, b.ascaleY = b.scaleY;
        b.ashearX = b.shearX, b.ashearY = b.shearY;
    }
}

void Skeleton::updateWorldTransform(Physics physics) {
    resetApplied();
    for (Updatable* item : cache_) item->update(physics);
}

void Skeleton::updateWorldTransform(Physics physics, const Bone& parent) {
    resetApplied();
    Bone* root = rootBone();
    if (!root) return;
    // The root inherits the foreign bone fully, with the skeleton's own position and scale inside it.
    float pa = parent.a, pb = parent.b, pc = parent.c, pd = parent.d;
    float sx = scaleX, sy = getScaleY();
    // The skeleton's scale applies before its position: root x 10, scaleX 2 and skeleton x 5 give
    // 25.
    float lx = root->x * sx + x, ly = root->y * sy + y;
    root->worldX = pa * lx + pb * ly + parent.worldX;
    root->worldY = pc * lx + pd * ly + parent.worldY;
    // The two axes have separate angles, 90 degrees apart unless sheared. The root's local values
    // are used here, not its applied ones.
    float rx = (root->rotation + root->shearX) * MathUtil::DegRad;
    float ry = (root->rotation + 90 + root->shearY) * MathUtil::DegRad;
    // sx multiplies the x row and sy the y row, so the skeleton's scale acts after the root's own
    // rotation and scale.
    float la = MathUtil::cos(rx) * root->scaleX * sx, lb = MathUtil::cos(ry) * root->scaleY * sx;
    float lc = MathUtil::sin(rx) * root->scaleX * sy, ld = MathUtil::sin(ry) * root->scaleY * sy;
    root->a = pa * la + pb * lc;
    root->b = pa * lb + pb * ld;
    root->c = pc * la + pd * lc;
    root->d = pc * lb + pd * ld;
    // The root's matrix was set above from the foreign bone, so its own entry is skipped;
    // everything else keeps the cached order.
    for (Updatable* item : cache_)
        if (item != root) item->update(physics);
}

void Skeleton::getBounds(float& outX, float& outY, float& outWidth, float& outHeight) const {
    // The limits start inverted, so the first vertex replaces both, and min still above max at the
    // end means no vertex was seen. The corners come from the bones' current world matrices, so
    // run updateWorldTransform after changing the pose.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<float>& world = boundsScratch_;
    for (Slot* slot : drawOrder_) {
        if (!slot->bone().isActive()) continue;
        Attachment* attachment = slot->attachment();
        if (!attachment) continue;
        size_t count = 0;
        if (attachment->type() == AttachmentType::Region) {
            // The scratch buffer only grows and may hold leftovers from a larger attachment, so
            // the loop below is bounded by count, not by the buffer's size.
            if (world.size() < 8) world.resize(8);
            // The Slot overload may switch the attachment to the slot's current sequence frame, so
            // this query can change attachment state.
            static_cast<RegionAttachment*>(attachment)->computeWorldVertices(*slot, world.data());
            count = 8;
        } else if (attachment->type() == AttachmentType::Mesh) {
            auto* mesh = static_cast<MeshAttachment*>(attachment);
            // Counts floats, not vertices: a mesh of 4 vertices gives 8.
            count = static_cast<size_t>(mesh->worldVerticesLength);
            if (world.size() < count) world.resize(count);
            mesh->computeWorldVertices(*slot, world.data());
        }
        for (size_t i = 0; i + 1 < count; i += 2) {
            minX = std::min(minX, world[i]);
            maxX = std::max(maxX, world[i]);
            minY = std::min(minY, world[i + 1]);
            maxY = std::max(maxY, world[i + 1]);
        }
    }
    if (minX > maxX) {
        outX = outY = outWidth = outHeight = 0;
        return;
    }
    outX = minX, outY = minY, outWidth = maxX - minX, outHeight = maxY - minY;
}

// Goes to inactive constraints too, as the loop runs over physics_ and not the cache.
void Skeleton::physicsTranslate(float px, float py) {
    for (auto& c : physics_) c->translate(px, py);
}

void Skeleton::physicsRotate(float px, float py, float degrees) {
    for (auto& c : physics_) c->rotate(px, py, degrees);
}

} // namespace spine
