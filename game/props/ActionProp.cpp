/*
 * Runs a tool's script frame by frame: the update measures the tool's tip against the pet's bones
 * and, when the current step's target is met, ends the step at once or after the "Action2"
 * animation. Ending a step runs its callbacks, raises the index, and then either starts the next
 * step or completes the tool. The index, the name of the slot reached last and the meeting point
 * are shared by the checks, the fades, the sparkle and the step callbacks, so a check must store
 * them before the step ends. Bone points are read only after both skeletons have refreshed their
 * world transforms.
 */
#include "game/props/ActionProp.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/time/ActionFloat.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/RemoveSelf.h"
#include "engine/time/Sequence.h"
#include "game/data/GameSharedData.h"
#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/scene/Panel.h"
#include "game/scene/PointerTutorial.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Slot.h"
#include "spine/TrackEntry.h"

#include <algorithm>
#include <cstdlib>
#include <new>

const char* const ActionProp::EVENT_COMPLETE = "__cc_Action_Event_Finished";

namespace {

// Scheduling and unscheduling must use the same key, or the check could not be stopped.
constexpr const char* SELF_UPDATE_KEY = "SelfUpdate";
constexpr const char* SPARKLE = "res/particles/Sparkle.plist";
constexpr int PLAYGROUND = 2;
constexpr int KITCHEN = 1;
const stage::Vec2 PLATE_POINT(ActionProp::PLATE_X, ActionProp::PLATE_Y);
// Seconds between laying an item on the plate and making the tool ready for the next step.
constexpr float PLATE_RETRY = 0.25f;

void dispatch(const char* event) { stage::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

void playSound(const std::string& path, float volume) { SoundManager::getInstance()->playSound(path, false, volume); }

void helpOff() { GameSharedData::TurnOffHelp(); }

// A substring test, so "ThornBig" still counts as "Thorn", and an empty base name matches whatever
// attachment is shown. A missing slot or an empty one gives false, so after a true result the slot
// may be read without another check.
bool attachmentContains(const spine::Slot* slot, const std::string& baseName) {
    return slot && slot->attachment() && slot->attachment()->name().find(baseName) != std::string::npos;
}
} // namespace

// --- creation ------------------------------------------------------------------------------------

ActionProp* ActionProp::create(const std::string& fileName, stage::SkeletonAnimation* pet) {
    auto* prop = new (std::nothrow) ActionProp();
    if (!prop) return nullptr;
    prop->pet = pet;
    prop->fileName = fileName;
    // Until autorelease is called below, this function is the sole owner, so a failed load is
    // deleted directly.
    if (!prop->initFromFileName(fileName)) {
        delete prop;
        return nullptr;
    }
    prop->initialize();
    prop->autorelease();
    prop->scheduleSelfUpdate();
    return prop;
}

ActionProp::~ActionProp() = default;

void ActionProp::initialize() {
    // The three hooks are set once and look up the current step when they run, so they follow the
    // script as it advances or is replaced.
    findTapPlace = [this](const stage::Vec2& p) { return tapPlaceAt(p); };
    onPick = [this] {
        if (!hasCurrentStep()) return;
        // Called through a copy, because the callback may end the step or change the script, which
        // could destroy the stored function while it runs.
        auto touched = operations[currentStep].onTouch;
        if (touched) touched();
    };
    onDrop = [this] {
        // Played before the step's own release callback, and also when the script is already over.
        skeleton->setAnimation(0, "IdleActive", false);
        if (!hasCurrentStep()) return;
        auto released = operations[currentStep].onRelease;
        if (released) released();
    };
}

// The records are taken as they are: unlike addAction, this installs no callbacks, and currentStep
// and onFinished keep their values.
void ActionProp::CreateAction(const std::vector<ActionOperation>& list) {
    if (&list != &operations) operations = list;
    scheduleSelfUpdate();
}

void ActionProp::scheduleSelfUpdate() {
    schedule([this](float dt) { SelfUpdate(dt); }, 0.0f, SELF_UPDATE_KEY);
}

void ActionProp::stopSelfUpdate() { unschedule(SELF_UPDATE_KEY); }

// --- geometry ------------------------------------------------------------------------------------

stage::Vec2 ActionProp::tipPoint() const {
    // Bone coordinates are in the skeleton's own space, so they are scaled and then moved by the
    // node's position; rotation is not counted. A tool at (100, 50) with scale 0.5 and its bone at
    // (40, -20) has its tip at (120, 40).
    return getPosition() + stage::Vec2(targetBone->worldX * getScaleX(), targetBone->worldY * getScaleY());
}

stage::Vec2 ActionProp::petBonePoint(const spine::Bone* bone) const {
    return pet->getPosition() + stage::Vec2(bone->worldX * pet->getScaleX(), bone->worldY * pet->getScaleY());
}

// The inverse of tipPoint's arithmetic: for a tool at (100, 50) with scale 0.5, the point (120,
// 40) becomes (40, -20). Neither scale may be zero.
stage::Vec2 ActionProp::toToolSpace(const stage::Vec2& point) const {
    return stage::Vec2((point.x - getPositionX()) / getScaleX(), (point.y - getPositionY()) / getScaleY());
}

// The lowest number in range wins, even when a higher one is nearer. A target whose slot no longer
// shows the base name is passed over, so a spot already treated does not block the next.
int ActionProp::isBoneInRange(const std::string& baseName, float maxDistance, int count) {
    if (count <= 0 || !pet) return 0;
    // The distances below use world coordinates, which would be stale after a drag or an animation
    // frame without these two updates.
    skeleton->updateWorldTransform();
    pet->updateWorldTransform();
    const stage::Vec2 tip = tipPoint();
    for (int i = 1; i <= count; ++i) {
        const std::string name = baseName + std::to_string(i);
        spine::Bone* bone = pet->findBone(name);
        if (!bone) continue;
        const stage::Vec2 point = petBonePoint(bone);
        // The limit itself is out of range: with 50, a distance of 49.9 counts and 50 does not.
        if (!(tip.distance(point) < maxDistance)) continue;
        reachPoint = toToolSpace(point);
        if (!attachmentContains(pet->findSlot(name), baseName)) continue;
        reachTarget(name, point, true);
        return i;
    }
    return 0;
}

// The return value does not say which target was met; the numbered name is left in currentSlot.
int ActionProp::isBoneInRangeIgnoringCurrentSlot(const std::string& baseName, float maxDistance, int count) {
    if (count <= 0 || !pet) return 0;
    skeleton->updateWorldTransform();
    pet->updateWorldTransform();
    const stage::Vec2 tip = tipPoint();
    for (int i = 1; i <= count; ++i) {
        const std::string name = baseName + std::to_string(i);
        spine::Bone* bone = pet->findBone(name);
        if (!bone) continue;
        const stage::Vec2 point = petBonePoint(bone);
        if (!(tip.distance(point) < maxDistance)) continue;
        reachTarget(name, point, false);
        return 1;
    }
    return 0;
}

// The loop only chooses; reachTarget runs once afterwards for the winner, so its sound, callback
// and snap cannot happen for a spot that a nearer one then beats.
int ActionProp::isRubTargetInRange(const ActionOperation& step, float maxDistance, int count) {
    if (count <= 0 || !pet) return 0;
    skeleton->updateWorldTransform();
    pet->updateWorldTransform();
    const stage::Vec2 tip = tipPoint();
    const bool fadeIn = step.type == ActionOperation::RUB_ON;
    std::string nearest;
    stage::Vec2 nearestPoint;
    // Starts at the limit and shrinks with each better spot. For a limit of 50 and distances 40,
    // 30 and 45, the second spot is chosen; on a tie the lower number stays.
    float nearestDistance = maxDistance;
    for (int i = 1; i <= count; ++i) {
        const std::string name = step.boneName + std::to_string(i);
        spine::Bone* bone = pet->findBone(name);
        if (!bone) continue;
        // A spot that is already rubbed off (or fully on) must not shadow one beside it that still shows.
        const spine::Slot* slot = pet->findSlot(name);
        // These tests match how rubSlot marks a finished spot: rubbing off removes the attachment,
        // rubbing on sets the slot's alpha to 1.
        if (!slot || !slot->attachment() || (fadeIn && !(slot->color.a < 1.0f))) continue;
        const stage::Vec2 point = petBonePoint(bone);
        const float distance = tip.distance(point);
        if (!(distance < nearestDistance)) continue;
        nearest = name;
        nearestPoint = point;
        nearestDistance = distance;
    }
    if (nearest.empty()) return 0;
    reachTarget(nearest, nearestPoint, false);
    return 1;
}

// The snap keeps the offset from the tip to the main bone. With the main bone at (10, 20) and the
// tip at (40, 80) the offset is (-30, -60), so a target at (100, 200) puts the main bone at (70,
// 140). The sound, callback and snap need a current step with playAction; the point and the slot
// name are stored in either case.
void ActionProp::reachTarget(const std::string& name, const stage::Vec2& point, bool turnOffHelp) {
    reachPoint = toToolSpace(point);
    if (hasCurrentStep() && operations[currentStep].playAction) {
        // Measured before anything moves.
        const stage::Vec2 tipOffset(mainBone->worldX - targetBone->worldX, mainBone->worldY - targetBone->worldY);
        const ActionOperation& step = operations[currentStep];
        if (!step.reachSound.empty()) playSound(step.reachSound, 1.0f);
        // The callback is copied first and the step is not read again after it runs, so it may
        // alter the script.
        auto reached = step.onReach;
        if (reached) reached();
        // The main bone carries the picture and the tip: moving it keeps the tool's shape, so the
        // picture lands on the target and the return home takes the tip back with it.
        mainBone->x = reachPoint.x + tipOffset.x;
        mainBone->y = reachPoint.y + tipOffset.y;
        if (turnOffHelp) helpOff();
    }
    currentSlot = name;
}

// --- the per-frame check -------------------------------------------------------------------------

void ActionProp::playReachAction(ActionOperation& step, std::function<void()> then) {
    // Set before anything else so that SelfUpdate, which still runs each frame, does not reach the
    // same target again while "Action2" plays.
    step.running = true;
    spine::TrackEntry* entry = skeleton->setAnimation(0, "Action2", false);
    // Touches stay off until the caller's continuation turns them on again.
    enabled = false;
    // The index is captured instead of the step's reference, because the vector may be replaced or
    // grow before the animation ends; the listener checks it against the size.
    const std::size_t index = currentStep;
    auto finished = [this, index, then = std::move(then)](spine::TrackEntry*) {
        // Clear the flag so that a step returned to later (a plate abandoned) can be reached again.
        if (index < operations.size()) operations[index].running = false;
        then();
    };
    if (entry) {
        skeleton->setTrackCompleteListener(entry, std::move(finished));
    } else {
        // With no track entry no completion would ever arrive, so the step is finished at once and
        // the script does not hang.
        finished(nullptr);
    }
}

// Called once per frame while the dragged tip is over a spot, so the fade advances only with
// contact. Finishing one spot ends the whole step; a script that treats three spots needs three
// rubbing steps.
void ActionProp::rubSlot(const ActionOperation& step, bool fadeIn) {
    spine::Slot* slot = pet->findSlot(currentSlot);
    if (!slot || !slot->attachment()) return;
    spine::Color* color = stage::SkeletonAnimation::getAttachmentColor(slot->attachment());
    if (!color) return;
    if (!fadeIn) {
        // At rate 1 each frame takes 0.02, so a fully opaque spot drops below 0.1 after about 46
        // frames; at rate 2 it takes 23.
        color->a = color->a + step.rate * -0.02f;
        if (color->a < 0.1f) {
            color->a = 0.0f;
            slot->color.a = 0.0f;
            // An empty slot is what makes the target search and the help pointers skip this spot
            // from now on.
            slot->setAttachment(nullptr);
            NextAction();
        }
        return;
    }
    // The slot's own alpha marks the finished state, while the attachment's alpha carries the
    // gradual progress.
    if (!(slot->color.a < 1.0f)) return;
    // From zero at rate 1 the value passes 0.9 on the 23rd frame (23 × 0.04 = 0.92) and is then
    // rounded up to 1.
    color->a = color->a + step.rate * 0.04f;
    if (color->a > 0.9f) {
        color->a = 1.0f;
        slot->color.a = 1.0f;
        NextAction();
    }
}

// Each case returns right after the step ends, because NextAction changes the index and its
// callbacks may change the script that the step reference points into.
void ActionProp::SelfUpdate(float /*dt*/) {
    if (operations.empty() || !hasCurrentStep() || !pet) return;
    ActionOperation& step = operations[currentStep];
    switch (step.type) {
    case ActionOperation::SWAP_ATTACHMENT: {
        if (!dragging || step.running) return;
        const int i = isBoneInRange(step.boneName, REACH_DISTANCE, 5);
        if (i == 0) return;
        // Done after the range check, which needs the slot to show the base name still. A new
        // attachment without that name keeps this spot from matching again.
        pet->setAttachment(step.boneName + std::to_string(i), step.attachmentName);
        // Loops until something else takes track 0; with playAction, "Action2" replaces it
        // immediately.
        skeleton->setAnimation(0, "Action1", true);
        if (!step.playAction) {
            NextAction();
            return;
        }
        playReachAction(step, [this] {
            enabled = true;
            returnToOriginalPosition();
            NextAction();
        });
        return;
    }
    // No drag test is needed here: lifting the finger during this step makes its release callback
    // step the script back.
    case ActionOperation::PUT_ON_PLATE: {
        skeleton->updateWorldTransform();
        if (!(tipPoint().distance(PLATE_POINT) < REACH_DISTANCE)) return;
        skeleton->setAnimation(0, "Action2", false);
        returnToOriginalPosition();
        Disable();
        // Stopped so that the next step is not checked while the tool is on its way home; the
        // delayed callback below starts it again.
        stopSelfUpdate();
        reachPoint = stage::Vec2(PLATE_POINT.x - getPositionX(), PLATE_POINT.y - getPositionY());
        // Must be read before NextAction raises the index. After the last step the tool is left to
        // Complete and is not enabled again here.
        const bool last = currentStep + 1 >= operations.size();
        NextAction();
        if (!last) {
            runAction(stage::Sequence::create({stage::DelayTime::create(PLATE_RETRY), stage::CallFunc::create([this] {
                                                   scheduleSelfUpdate();
                                                   // Undoes the snap made when the item was picked, so
                                                   // the picture and tip start the next step in their
                                                   // normal place.
                                                   mainBone->x = 0.0f;
                                                   mainBone->y = 0.0f;
                                                   Enable();
                                               })}));
        }
        return;
    }
    case ActionOperation::APPLY_TO_BONE: {
        if (!dragging || step.running) return;
        // In the kitchen the pet takes only the food it asked for.
        if (GameSharedData::getInstance()->sceneType == KITCHEN &&
            fileName != GameSharedData::getInstance()->requestedFood)
            return;
        // A count of 1 means that only the bone with the suffix "1" is tried.
        if (isBoneInRangeIgnoringCurrentSlot(step.boneName, REACH_DISTANCE, 1) != 1) return;
        if (!step.playAction) {
            NextAction();
            return;
        }
        // Turning touches on after NextAction does not undo the end of the script, since Complete
        // disables the tool 0.35 s later outside the playground.
        playReachAction(step, [this] {
            NextAction();
            enabled = true;
        });
        return;
    }
    case ActionOperation::RUB_OFF:
    case ActionOperation::RUB_ON: {
        if (!dragging || step.running) return;
        if (isRubTargetInRange(step, REACH_DISTANCE, 8) != 1) return;
        if (step.playAction) {
            playReachAction(step, [this] {
                NextAction();
                enabled = true;
            });
            return;
        }
        rubSlot(step, step.type == ActionOperation::RUB_ON);
        return;
    }
    default:
        // Tap and game steps are driven by their callbacks; unknown codes stall the script.
        return;
    }
}

// --- advancing and finishing ---------------------------------------------------------------------

void ActionProp::NextAction() {
    // After the last of three steps the index is 3, so further calls stop here and the end
    // callbacks do not run twice.
    if (!hasCurrentStep()) return;
    {
        // Copies: a callback may change the script.
        const ActionOperation step = operations[currentStep];
        if (step.sparkleOnEnd) PlayAnimationAt();
        if (step.onEnd) step.onEnd();
        if (!step.endSound.empty()) playSound(step.endSound, 1.0f);
    }
    // Raised only after the end callbacks, which therefore still see the finished step as the
    // current one.
    currentStep += 1;
    if (hasCurrentStep()) {
        auto started = operations[currentStep].onStart;
        if (started) started();
        return;
    }
    // The order is fixed: the tool's own completion, then the two events, then the finishing
    // routine. Listeners therefore act before the pet's final fade and animation start.
    Complete();
    stopSelfUpdate();
    if (sendEvents) {
        dispatch(EVENT_COMPLETE);
        dispatch(Panel::EVENT_PROP_COMPLETE);
    }
    auto finished = onFinished;
    if (finished) finished();
}

void ActionProp::PreviousAction() { stepBack(); }

// Unsigned wrap-around does the work. In a script of three steps, index 0 becomes 4294967295 and
// is cut to 2, index 2 becomes 1, and the finished state 3 becomes 2. With an empty script there
// is still no current step.
void ActionProp::stepBack() {
    const auto size = static_cast<uint32_t>(operations.size());
    currentStep = std::min(size - 1u, currentStep - 1u);
}

void ActionProp::Complete() {
    auto completed = onComplete;
    if (completed) completed();
    returnToOriginalPosition();
    helpOff();
    // The scene type is read when the delay ends, not when the tool completes.
    runAction(stage::Sequence::create({stage::DelayTime::create(0.35f), stage::CallFunc::create([this] {
                                           if (GameSharedData::getInstance()->sceneType != PLAYGROUND) Disable();
                                       })}));
    stopSelfUpdate();
}

// The names are captured by value, because the record they come from is moved into the script
// after this routine is made.
std::function<void()> ActionProp::finishingRoutine(const std::string& fadeSlotName,
                                                   const std::string& finishAnimation) {
    return [this, fadeSlotName, finishAnimation] {
        if (!pet) return;
        if (!fadeSlotName.empty()) {
            for (int i = 1; i <= 5; ++i) {
                spine::Slot* slot = pet->findSlot(fadeSlotName + std::to_string(i));
                if (!slot) continue;
                // The fade runs on the tool but writes into the pet's slot, so each action holds a
                // reference that keeps the pet and its slots alive.
                stage::RefPtr<stage::SkeletonAnimation> keep(pet);
                runAction(stage::ActionFloat::create(0.5f, 1.0f, 0.0f, [keep, slot](float a) { slot->color.a = a; }));
            }
        }
        if (!finishAnimation.empty()) {
            // Track 5 plays above the pet's ordinary animation on track 0 and is cleared half a
            // second after it starts. The clearing action runs on the pet itself, so a plain
            // pointer is enough.
            pet->setAnimation(5, finishAnimation, false);
            stage::SkeletonAnimation* p = pet;
            pet->runAction(stage::Sequence::create(
                {stage::DelayTime::create(0.5f), stage::CallFunc::create([p] { p->clearTrack(5); })}));
        }
    };
}

void ActionProp::Enable() {
    skeleton->addAnimation(0, "IdleActive", false, 0.0f);
    enabled = true;
}

void ActionProp::Disable() {
    skeleton->setAnimation(0, "IdleDisable", false);
    enabled = false;
}

void ActionProp::PlayAnimationAt() {
    if (auto* sparkle = stage::ParticleSystem::create(SPARKLE)) {
        addChild(sparkle, -1);
        sparkle->start();
        sparkle->setPosition(reachPoint);
        sparkle->setScale(1.0f);
        sparkle->runAction(stage::Sequence::create({stage::DelayTime::create(1.5f), stage::RemoveSelf::create()}));
    }
    playSound(SOUND::MAGIC_CHIMES, 0.7f);
}

// --- help pointers -------------------------------------------------------------------------------

void ActionProp::checkHelp(const std::string& baseName, bool numbered, bool onlyShown) {
    if (!pet) return;
    auto& pointers = GameSharedData::getInstance()->helpPointers;
    const int currentType = hasCurrentStep() ? operations[currentStep].type : -1;
    // Pointers are handed out without gaps: if only targets 2 and 5 qualify, they get the first
    // and second pointer. At pass j at most j - 1 are in use, so moving pointer j out of view
    // never disturbs one already placed.
    std::size_t placed = 0;
    for (std::size_t j = 1; j <= 8; ++j) {
        if (j <= pointers.size()) pointers.at(j - 1)->setPosition(100000.0f, 100000.0f);
        const std::string name = numbered ? baseName + std::to_string(j) : baseName;
        spine::Bone* bone = pet->findBone(name);
        if (!bone) continue;
        if (onlyShown) {
            const spine::Slot* slot = pet->findSlot(name);
            if (!attachmentContains(slot, baseName)) continue;
            // The slot is known to exist here, because the test above is false for a null slot.
            if (currentType == ActionOperation::RUB_OFF && slot->color.a == 0.0f) continue;
            if (currentType == ActionOperation::RUB_ON && slot->color.a == 1.0f) continue;
        }
        if (placed >= pointers.size()) continue;
        PointerTutorial* pointer = pointers.at(placed++);
        // Keep the pointer's listeners: it is only moving to another parent.
        stage::RefPtr<PointerTutorial> keep(pointer);
        // The local reference holds the pointer while it has no parent; otherwise removal could
        // free it.
        pointer->removeFromParentAndCleanup(false);
        pet->addChild(pointer);
        // Cancels the pet's scale: on a pet at 0.25 the pointer gets 2, which appears as 0.5 in
        // the pet's parent.
        pointer->setScale(0.5f / pet->getScale());
        pointer->setPosition(bone->worldX, bone->worldY);
        pointer->Start();
    }
}

void ActionProp::setUpHelp() {
    runAction(stage::Sequence::create({stage::DelayTime::create(0.5f), stage::CallFunc::create([this] {
                                           // Checked after the delay, so steps added in the
                                           // meantime are included. A script of one step gets no
                                           // hints.
                                           if (operations.size() <= 1 || !pet) return;
                                           for (std::size_t s = 1; s < operations.size(); ++s) {
                                               // The number is the step's index, so step 1 points
                                               // at its bone "1" and step 2 at its bone "2". The
                                               // first step, index 0, gets no arrow.
                                               const std::string name = operations[s].boneName + std::to_string(s);
                                               spine::Bone* bone = pet->findBone(name);
                                               if (!bone) continue;
                                               // The arrow becomes a child of the tool, so the
                                               // point goes from the pet's parent to world space
                                               // and from there into the tool's space.
                                               stage::Vec2 point = petBonePoint(bone);
                                               if (stage::Node* parent = pet->getParent())
                                                   point = convertToNodeSpace(parent->convertToWorldSpace(point));
                                               PointerTutorial* pointer = PointerTutorial::create();
                                               if (!pointer) continue;
                                               addChild(pointer, 20);
                                               pointer->startDelay = 0.0f;
                                               pointer->startPoint = point;
                                               pointer->mode = 2;
                                               pointer->Start();
                                               stage::log("tposx : %f , tposy : %f", point.x, point.y);
                                           }
                                       })}));
}
