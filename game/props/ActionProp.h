#pragma once

#include "engine/base/Geometry.h"
#include "game/props/ActionOperation.h"
#include "game/props/DraggablePart.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stage {
class SkeletonAnimation;
}

/// A treatment tool or toy: a draggable part that runs a script of steps against one pet skeleton.
/// Every frame `SelfUpdate` checks the current step (is the tip over the right bone, rub the slot);
/// `NextAction` ends it and starts the next one; after the last step the tool flies home and sends
/// "__cc_Action_Event_Finished" then "__cc_Action_Event_Prop_Complete".
///
/// The tool and the pet must share a parent: tip and bone points are compared in the parent's space.
/// The pet is not owned. Every numbered target a script names ("Thorn" + "1" …) must be a bone of
/// the pet; its slot is used when one exists. Main thread only.
class ActionProp : public DraggablePart {
  public:
    /// "__cc_Action_Event_Finished": a tool finished its last step.
    static const char* const EVENT_COMPLETE;
    /// Reach distance between the tool's tip and a target bone (exclusive).
    static constexpr float REACH_DISTANCE = 50.0f;
    /// Where the plate waits for a picked item, in the tool's parent space.
    static constexpr float PLATE_X = 130.0f, PLATE_Y = 400.0f;

    /// A tool from the skeleton `fileName` + ".json" / ".atlas" working on `pet`, with its per-frame
    /// check running; autoreleased. Null when the skeleton does not load (see DraggablePart).
    static ActionProp* create(const std::string& fileName, stage::SkeletonAnimation* pet);
    ~ActionProp() override;

    /// Hooks the script into the part: a grab runs the current step's `onTouch`, a release plays
    /// "IdleActive" and runs its `onRelease`.
    void initialize();
    /// Appends a step, installing the callbacks of its type (see ActionProp.cpp). `PUT_ON_PLATE`
    /// needs the tool to have a parent already (the plate goes there).
    void addAction(ActionOperation op);
    /// Replaces the script with a copy of `list` and restarts the per-frame check.
    void CreateAction(const std::vector<ActionOperation>& list);
    /// The per-frame check of the current step.
    void SelfUpdate(float dt);
    /// The first i in 1 … count whose pet bone `baseName` + i is closer than `maxDistance` to the tip
    /// and whose slot shows an attachment whose name contains `baseName`; 0 when none. Sets
    /// `reachPoint` and `currentSlot`; with the step's `playAction` also plays the reach sound, runs
    /// `onReach`, moves the main bone so that the tip (and the picture with it) lands on the bone, and
    /// turns the help off.
    int isBoneInRange(const std::string& baseName, float maxDistance, int count);
    /// As isBoneInRange without looking at the slot; 1 when a bone was reached, else 0. The snap moves
    /// the main bone so that the tip lands on the target.
    int isBoneInRangeIgnoringCurrentSlot(const std::string& baseName, float maxDistance, int count);
    /// Ends the current step (sparkle, `onEnd`, end sound) and starts the next one, or completes the
    /// tool. Does nothing when the current index is outside the script.
    void NextAction();
    /// One step back, wrapping from step 0 to the last step.
    void PreviousAction();
    /// Queues "IdleActive" on the tool and accepts touches again.
    void Enable();
    /// Plays "IdleDisable" and ignores touches.
    void Disable();
    /// Sparkle and chime at `reachPoint`.
    void PlayAnimationAt();
    /// After the last step: `onComplete`, home, help off, disabled 0.35 s later (not in the playground).
    void Complete();
    /// Puts the help pointers on the pet's targets `baseName` + 1 … 8; with `onlyShown` only on those
    /// whose slot still shows the base name (and, while rubbing, is not yet faded out / in).
    void checkHelp(const std::string& baseName, bool numbered, bool onlyShown);
    /// After 0.5 s, an arrow hint on every later step's target.
    void setUpHelp();
    /// Tap-to-place: the current step's target nearest to `nodePoint` (tool space) within
    /// TAP_PLACE_RADIUS layout units — a numbered spot that still needs the step, the single bone of
    /// an application, the plate — or nothing (tap steps have none).
    std::optional<TapPlace> tapPlaceAt(const stage::Vec2& nodePoint);
    /// How far from a target (layout units, the parent's space) a tap still picks it.
    static constexpr float TAP_PLACE_RADIUS = 110.0f;

    /// True while `currentStep` indexes a step of the script.
    bool hasCurrentStep() const { return currentStep < operations.size(); }

    /// Set by every `addAction` to the finishing routine of the step just added; runs after the
    /// completion events.
    std::function<void()> onFinished;
    /// Set by owners; runs first thing in `Complete`.
    std::function<void()> onComplete;
    stage::SkeletonAnimation* pet = nullptr;
    /// The tool's path without extension ("res/Props/Tube").
    std::string fileName;
    /// A tap step or a mini-game popup of this tool is under way.
    bool busy = false;
    std::vector<ActionOperation> operations;
    uint32_t currentStep = 0;
    /// The numbered target reached last, such as "Thorn2".
    std::string currentSlot;
    /// Where the tool met its target, in the tool's own coordinates.
    stage::Vec2 reachPoint;
    /// Food bookkeeping: cleared by the feeding scene, set when the pet eats this tool.
    bool eaten = true;
    /// Send the two completion events after the last step.
    bool sendEvents = true;

  protected:
    ActionProp() = default;

  private:
    /// The tool's tip in its parent's space.
    stage::Vec2 tipPoint() const;
    /// A pet bone's point in the pet's parent space.
    stage::Vec2 petBonePoint(const spine::Bone* bone) const;
    /// `point` (parent space) in the tool's own coordinates, undoing only position and scale.
    stage::Vec2 toToolSpace(const stage::Vec2& point) const;
    /// The tip met the pet bone `name` at `point` (parent space): sets `reachPoint` and `currentSlot`;
    /// with the step's `playAction` also plays the reach sound, runs `onReach` and snaps the main bone
    /// so that the tip sits on the target (help off too when `turnOffHelp`). World transforms must be
    /// fresh.
    void reachTarget(const std::string& name, const stage::Vec2& point, bool turnOffHelp);
    /// As isBoneInRangeIgnoringCurrentSlot for a rubbing step, but only spots that still need rubbing
    /// (RUB_OFF: the slot shows something; RUB_ON: also below full alpha) count, and the nearest wins.
    int isRubTargetInRange(const ActionOperation& step, float maxDistance, int count);
    void scheduleSelfUpdate();
    void stopSelfUpdate();
    /// `currentStep` = min(size − 1, currentStep − 1), as unsigned numbers.
    void stepBack();
    /// The reach-with-action part of a step: "Action2" plays, touches are off, and when it ends
    /// `then` runs.
    void playReachAction(ActionOperation& step, std::function<void()> then);
    /// The per-frame fades of RUB_OFF (sign −1) and RUB_ON (+1).
    void rubSlot(const ActionOperation& step, bool fadeIn);
    void installCallbacks(ActionOperation& op);
    void installTapPlay(ActionOperation& op);
    void installPlate(ActionOperation& op);
    void installApplyToBone(ActionOperation& op);
    void installGame(ActionOperation& op, bool partsGame);
    /// The finishing routine bound to the last added step's fade slots and finish animation.
    std::function<void()> finishingRoutine(const std::string& fadeSlotName, const std::string& finishAnimation);
    /// The tap routine of TAP_PLAY.
    void playTap(const ActionOperation& op);
    /// Plays the current level's "HappySound" at volume 0.25.
    void playHappySound();
    /// Opens a game in a modal popup; the popup's dismissal ends the step.
    void openGame(const ActionOperation& op, bool partsGame);
    /// Points the tool skeleton's bone "root" at `local`.
    void setRootBone(const stage::Vec2& local);

    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
