// Where a tap sends a tool that tap-to-place holds: the targets of its current step.
#include "game/props/ActionProp.h"

#include "engine/scene/SkeletonAnimation.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Slot.h"

#include <string>
#include <vector>

namespace {

// In the parent's space, like the tap point it is measured against in tapPlaceAt.
const stage::Vec2 PLATE_AT(ActionProp::PLATE_X, ActionProp::PLATE_Y);

// A substring test: base "spot" accepts attachments named "spot2" and "old_spot" alike. A slot
// showing nothing never qualifies.
bool showsBase(const spine::Slot* slot, const std::string& baseName) {
    return slot && slot->attachment() && slot->attachment()->name().find(baseName) != std::string::npos;
}

// A spot a rub step still has work on: something to fade out, or something not yet fully shown.
bool needsRub(const spine::Slot* slot, bool fadeIn) {
    if (!slot || !slot->attachment()) return false;
    return fadeIn ? slot->color.a < 1.0f : slot->color.a != 0.0f;
}

struct Candidate {
    std::string name;
    const spine::Bone* bone = nullptr; ///< null: the plate
};

} // namespace

std::optional<TapPlace> ActionProp::tapPlaceAt(const stage::Vec2& nodePoint) {
    // Parts that are tap-only never start a drag, so they have no place to be sent to either.
    if (!hasCurrentStep() || !pet || tapOnly) return std::nullopt;
    const ActionOperation& step = operations[currentStep];
    pet->updateWorldTransform();

    std::vector<Candidate> candidates;
    // Tries boneName + "1" up to the count and skips numbers without a bone, so gaps are fine. The
    // slot passed to the test may be null; the tests have to cope with that.
    auto numbered = [&](int count, auto wanted) {
        for (int i = 1; i <= count; ++i) {
            const std::string name = step.boneName + std::to_string(i);
            const spine::Bone* bone = pet->findBone(name);
            if (bone && wanted(pet->findSlot(name))) candidates.push_back({name, bone});
        }
    };
    switch (step.type) {
    case ActionOperation::SWAP_ATTACHMENT:
        numbered(5, [&](const spine::Slot* slot) { return showsBase(slot, step.boneName); });
        break;
    case ActionOperation::APPLY_TO_BONE:
        // Only number 1 is tried: a step on "mouth" can go to "mouth1" and nowhere else.
        numbered(1, [](const spine::Slot*) { return true; });
        break;
    case ActionOperation::RUB_OFF:
    case ActionOperation::RUB_ON: {
        const bool fadeIn = step.type == ActionOperation::RUB_ON;
        // With playAction set, a spot's alpha does not matter and every bone found among the eight
        // is a candidate.
        numbered(8, [&](const spine::Slot* slot) { return step.playAction || needsRub(slot, fadeIn); });
        break;
    }
    case ActionOperation::PUT_ON_PLATE:
        candidates.push_back({"plate", nullptr});
        break;
    default:
        return std::nullopt;
    }

    // Distances in the parent's space, where tool and pet meet and the layout has its units.
    const stage::Vec2 tapped = getPosition() + stage::Vec2(nodePoint.x * getScaleX(), nodePoint.y * getScaleY());
    const Candidate* best = nullptr;
    // Starting at the radius makes it an exclusive limit: a candidate exactly that far away is not
    // chosen. On equal distances the earlier candidate stays.
    float bestDistance = TAP_PLACE_RADIUS;
    for (const Candidate& c : candidates) {
        const float d = tapped.distance(c.bone ? petBonePoint(c.bone) : PLATE_AT);
        if (d < bestDistance) {
            best = &c;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;

    TapPlace place;
    place.name = best->name;
    // Copied out because best points into the local candidates list, which is gone when the
    // closures below run.
    const spine::Bone* bone = best->bone;
    // Works out the position anew on each call, so it follows a pet that is animating. It holds
    // plain pointers and must not be called once this prop or the pet's skeleton is destroyed.
    place.where = [this, bone]() -> std::optional<stage::Vec2> {
        if (!bone) return toToolSpace(PLATE_AT);
        pet->updateWorldTransform();
        return toToolSpace(petBonePoint(bone));
    };
    // Kept by value to notice progress: a place tapped at step 2 is done once currentStep is 3, or
    // when no step is left.
    const uint32_t stepAtTap = currentStep;
    place.done = [this, stepAtTap] { return currentStep != stepAtTap || !hasCurrentStep(); };
    place.waiting = [this] { return !enabled || (hasCurrentStep() && operations[currentStep].running); };
    place.more = [this] {
        if (!hasCurrentStep() || tapOnly) return false;
        const int type = operations[currentStep].type;
        // A range test that leans on the order of the enum: a type inserted between these two
        // would count as well.
        return type >= ActionOperation::SWAP_ATTACHMENT && type <= ActionOperation::RUB_ON;
    };
    place.rub = (step.type == ActionOperation::RUB_OFF || step.type == ActionOperation::RUB_ON) && !step.playAction;
    return place;
}
