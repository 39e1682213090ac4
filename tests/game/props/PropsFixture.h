#pragma once

#include "../GameFixture.h"
#include "support/EventRecorder.h"
#include "support/HeadlessStage.h"
#include "support/TouchDriver.h"

#include <memory>
#include <string>

namespace stage {
class Layer;
class Scene;
class SkeletonAnimation;
} // namespace stage
class ActionProp;
class DraggablePart;

/// GameFixture with a headless stage running a scene with one layer (the parent of pet and tools, at
/// the origin, unscaled, so layer points are world points), the generated content pack behind the
/// test's own content folder, and two tiny skeletons:
///   "res/Test/Tool": bones root, mainBone at (0, 0), targetBone 40 below it; animations IdleActive,
///     IdleDisable, Action3 (looping pose) and Action1, Action2 of 0.5 s.
///   "res/Test/Pet": bones Thorn1 … Thorn3, mouth1, hair1, hair2, bubble1, dirt1, dirt2 (slots of the
///     same names; thorns show "Thorn", hair "hair", bubble "bubble" at alpha 0); animations Happy,
///     Eating, dance3, HappyJump, Afraid, Upset (1 s each) and "BP machine" (0.5 s).
/// The pet stands at PET_POS; its bone positions are listed below in layer points.
class PropsFixture : public GameFixture {
  protected:
    static constexpr float PET_X = 900, PET_Y = 300;
    static constexpr float TOOL_X = 300, TOOL_Y = 300;

    void SetUp() override;
    void TearDown() override;

    void step(int frames = 1) { stage_->step(frames); }
    /// A pet from "res/Test/Pet", on the layer at (PET_X, PET_Y).
    stage::SkeletonAnimation* makePet();
    /// A tool from "res/Test/Tool" working on `pet`, on the layer at (TOOL_X, TOOL_Y).
    ActionProp* makeTool(stage::SkeletonAnimation* pet);
    /// Layer point of a pet bone.
    stage::Vec2 petBone(const std::string& name) const;
    /// Layer point of the tool's tip.
    static stage::Vec2 tip(const ActionProp* tool);
    /// Grabs the tool at its main bone and moves the finger over `frames` frames to where the tip would
    /// sit on `to`, then holds it there for `hold` frames. The finger stays down; returns where it is.
    stage::Vec2 dragTo(ActionProp* tool, stage::Vec2 to, int frames = 20, int hold = 30);
    /// Moves the tool so that its resting tip sits on `point` (layer space).
    static void placeTipOn(ActionProp* tool, stage::Vec2 point);
    /// Puts a finger down on the tool's main bone (a grab that does not move the bone).
    void hold(const ActionProp* tool, intptr_t finger = 1);
    /// Eleven help pointers on the layer, in GameSharedData.
    void makeHelpPointers();
    /// Name of the attachment in a pet slot, "" when empty.
    std::string attachmentOf(const std::string& slot) const;
    /// The animation playing on track `track` of `skeleton`, "" when none.
    static std::string animationOn(const stage::SkeletonAnimation* skeleton, int track = 0);

    std::unique_ptr<support::HeadlessStage> stage_;
    support::TouchDriver touch_;
    std::unique_ptr<support::EventRecorder> events_;
    stage::Scene* scene_ = nullptr;
    stage::Layer* layer_ = nullptr;
    stage::SkeletonAnimation* pet_ = nullptr;
};
