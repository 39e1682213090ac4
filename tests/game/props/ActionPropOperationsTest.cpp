/*
 * Runs a tool's script of steps on a pet and checks what each kind of step does to the tool, the
 * pet, the plate, the sounds and the events sent. A test adds steps to tool_, drags or taps it,
 * and follows currentStep, which moves on when a step is finished and falls back when a picked
 * thorn is let go too early. Events are compared in order, since other parts of the game react to
 * them. Animation times are given as frame counts, 60 to the second, often with a frame to spare.
 * The game steps also need a way to make creation fail, which the replaced allocation function
 * provides.
 */
#include "PropsFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGameX.h"
#include "game/props/ActionProp.h"
#include "game/ui/PopupDelegates.h"
#include "spine/Bone.h"

#include <cstdlib>
#include <new>

namespace {
// The next non-throwing allocation of exactly this many bytes fails (0: none): a game that cannot be
// made.
std::size_t failNextAllocationOf = 0;
} // namespace

// Replaces the non-throwing new for the whole test program. A test sets failNextAllocationOf to
// the size of a class, and the next request of exactly that size gets null, as if memory had run
// out. The match is by size alone, so another object of the same size allocated first would take
// the failure instead.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size != 0 && size == failNextAllocationOf) {
        // Disarmed as it fires, so one object fails and later ones are made as usual. A test can
        // also read the 0 as proof that the allocation was tried.
        failNextAllocationOf = 0;
        return nullptr;
    }
    try {
        // Passes the request to the ordinary new, so the memory can be released by the ordinary
        // delete. Its exception has to be caught here, because leaving a noexcept function by
        // exception ends the program.
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// The other fields keep their defaults; a test sets playAction, isFood, sparkleOnEnd or
// miniGameType itself. In a SWAP_ATTACHMENT step an empty attachment means that the slot is
// emptied.
ActionOperation makeStep(int type, const std::string& bone = "", const std::string& attachment = "") {
    ActionOperation op;
    op.type = type;
    op.boneName = bone;
    op.attachmentName = attachment;
    return op;
}

const char* const DISABLE_ALL = "__cc_Action_Event_Disable_All";
const char* const DISABLE_NAVIGATION = "__cc_Action_Event_Disable_Navigation";
const char* const ENABLE_NAVIGATION = "__cc_Action_Event_Enable_Navigation";
const char* const ENABLE_ALL = "__cc_Action_Event_Enable_All";
const char* const PROP_COMPLETE = "__cc_Action_Event_Prop_Complete";
const char* const WHOOSH = "res/Sounds/Whoosh 07.mp3";

class ActionPropOperationsTest : public PropsFixture {
  protected:
    void SetUp() override {
        PropsFixture::SetUp();
        // Seeded before the pet and the tool exist, so random choices made while building them
        // repeat as well.
        srand48(7);
        makePet();
        tool_ = makeTool(pet_);
        ASSERT_NE(tool_, nullptr);
        step();
    }
    /// The plate a PUT_ON_PLATE step put on the layer, or null.
    stage::Sprite* plate() const {
        // The plate is recognised by being a sprite at depth -1 directly on the layer. Another
        // sprite put there at that depth would be taken for it.
        for (stage::Node* child : layer_->getChildren())
            if (auto* s = dynamic_cast<stage::Sprite*>(child); s && s->getLocalZOrder() == -1) return s;
        return nullptr;
    }
    /// The thorn tool: pick the thorn, then put it on the plate.
    void addThornScript(bool plateLast = true) {
        tool_->addAction(makeStep(ActionOperation::SWAP_ATTACHMENT, "Thorn", ""));
        ActionOperation plateStep = makeStep(ActionOperation::PUT_ON_PLATE, "Thorn", "res/Props/plate2.png");
        plateStep.sparkleOnEnd = true;
        tool_->addAction(plateStep);
        // A further picking step makes the plate step no longer the last, which decides whether
        // the tool is switched on again afterwards.
        if (!plateLast) tool_->addAction(makeStep(ActionOperation::SWAP_ATTACHMENT, "Thorn", ""));
    }
    /// Where the finger must be for the resting tip to sit at `point` after a grab at the main bone.
    stage::Vec2 fingerFor(stage::Vec2 point) const {
        const spine::Bone* tipBone = tool_->targetBone;
        const spine::Bone* main = tool_->mainBone;
        // The main bone goes to the finger and the tip keeps its distance from it, so that
        // distance is subtracted. With the tip 50 right of and 80 above the main bone, a target of
        // (130, 400) needs the finger at (80, 320).
        return point - stage::Vec2(tipBone->worldX - main->worldX, tipBone->worldY - main->worldY);
    }
    void tapTool() { touch_.tap(tool_->getPosition()); }

    ActionProp* tool_ = nullptr;
};

TEST_F(ActionPropOperationsTest, ThornGoesFromThePetOntoThePlateAndThePlateLeaves) {
    addThornScript();
    ASSERT_NE(plate(), nullptr);
    const float w = plate()->getContentSize().width;
    EXPECT_GT(w, 0.0f);
    // Half its width left of zero, so the plate exists as soon as the script is added but waits
    // just outside the left edge. Picking the thorn slides it to w / 2, fully in view.
    EXPECT_EQ(plate()->getPosition(), stage::Vec2(-w / 2, 400));

    dragTo(tool_, petBone("Thorn1"));
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_EQ(attachmentOf("Thorn1"), "");
    EXPECT_EQ(plate()->getPosition(), stage::Vec2(w / 2, 400));
    EXPECT_EQ(sounds_->timesPlayed(WHOOSH), 1);

    // Carry the thorn to the plate point.
    for (int i = 0; i < 40 && tool_->currentStep == 1; ++i) {
        // The tool may need several frames to reach the finger, so the move is repeated. The loop
        // ends in the frame that finishes the step, or after 40 frames if it never does.
        touch_.move(fingerFor({130, 400}));
        step();
    }
    EXPECT_EQ(tool_->currentStep, 2u);
    EXPECT_EQ(events_->received(), (std::vector<std::string>{ActionProp::EVENT_COMPLETE, PROP_COMPLETE}));
    // reachPoint is relative to the tool, so the tool's position is taken off the plate point.
    EXPECT_EQ(tool_->reachPoint, stage::Vec2(130, 400) - tool_->getPosition());
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Magic Chimes 05.mp3"), 1);
    EXPECT_FALSE(tool_->enabled);
    touch_.up(fingerFor({130, 400}));
    // Half a second, twice the wait after which a tool with steps left is switched on again.
    step(30);
    // The last step: no re-enable after 0.25 s.
    EXPECT_FALSE(tool_->enabled);
    ASSERT_NE(plate(), nullptr);
    ASSERT_NE(plate()->getTexture(), nullptr);
    EXPECT_NE(plate()->getTexture()->getPath().find("plate2.png"), std::string::npos);
    // The plate was still there after the first half second; by the end of this one it has slid
    // out, with a second whoosh, and been removed.
    step(60);
    EXPECT_EQ(plate(), nullptr);
    EXPECT_EQ(sounds_->timesPlayed(WHOOSH), 2);
}

TEST_F(ActionPropOperationsTest, LettingGoBeforeThePlatePutsTheThornBack) {
    addThornScript();
    const float w = plate()->getContentSize().width;
    const stage::Vec2 finger = dragTo(tool_, petBone("Thorn1"));
    ASSERT_EQ(tool_->currentStep, 1u);
    touch_.up(finger);
    // The step falls back and the thorn returns within the release itself, before another frame
    // runs. Only the plate's way out takes time.
    EXPECT_EQ(tool_->currentStep, 0u);
    EXPECT_EQ(attachmentOf("Thorn1"), "Thorn");
    step(30);
    EXPECT_EQ(plate()->getPosition(), stage::Vec2(-w / 2, 400));
    EXPECT_EQ(sounds_->timesPlayed(WHOOSH), 2);

    // Picking it again slides the plate in again.
    dragTo(tool_, petBone("Thorn1"));
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_EQ(plate()->getPosition(), stage::Vec2(w / 2, 400));
    // One whoosh for each slide: in, out, and in again.
    EXPECT_EQ(sounds_->timesPlayed(WHOOSH), 3);
}

TEST_F(ActionPropOperationsTest, PickingStepWithAnActionCanBeReplayedAfterThePlateIsAbandoned) {
    ActionOperation pick = makeStep(ActionOperation::SWAP_ATTACHMENT, "Thorn", "");
    pick.playAction = true;
    tool_->addAction(pick);
    tool_->addAction(makeStep(ActionOperation::PUT_ON_PLATE, "Thorn", "res/Props/plate2.png"));
    // The second round is the point: the first has already played the picking animation, and
    // giving up must leave that step ready to play again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const stage::Vec2 finger = dragTo(tool_, petBone("Thorn1"), 20, 5);
        // The picking step ends when its animation does, not on contact, so the finger stays down
        // for half a second and a frame before the thorn counts as picked.
        step(31); // "Action2"
        ASSERT_EQ(tool_->currentStep, 1u);
        touch_.up(finger);
        EXPECT_EQ(tool_->currentStep, 0u);
        EXPECT_EQ(attachmentOf("Thorn1"), "Thorn");
        step(40);
    }
}

TEST_F(ActionPropOperationsTest, PlateStepWithAStepAfterItReenablesTheToolAfterAQuarterSecond) {
    addThornScript(false);
    dragTo(tool_, petBone("Thorn1"));
    for (int i = 0; i < 40 && tool_->currentStep == 1; ++i) {
        touch_.move(fingerFor({130, 400}));
        step();
    }
    ASSERT_EQ(tool_->currentStep, 2u);
    EXPECT_FALSE(tool_->enabled);
    touch_.up(fingerFor({130, 400}));
    // A quarter of a second is 15 frames, plus one for the delay to fire.
    step(16);
    EXPECT_TRUE(tool_->enabled);
    // A step remains in the script, so the tool must not have reported itself complete.
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 0);
    // The per-frame check runs again: the next thorn can be picked.
    step(30);
    dragTo(tool_, petBone("Thorn2"));
    EXPECT_EQ(attachmentOf("Thorn2"), "");
    // The third step picks the second thorn; with that the script is at its end.
    EXPECT_EQ(tool_->currentStep, 3u);
}

TEST_F(ActionPropOperationsTest, HoldingTheInjectionMakesThePetAfraidUntilLetGo) {
    // The name in a step is the start of a bone's name: InjectionBone finds InjectionBone1, as
    // mouth finds mouth1 and Thorn finds Thorn1 and Thorn2.
    tool_->addAction(makeStep(ActionOperation::APPLY_TO_BONE, "InjectionBone", "Afraid"));
    hold(tool_);
    step();
    // Fear starts as soon as the tool is held, before it comes near the bone, and letting go ends
    // it without finishing the step.
    EXPECT_EQ(animationOn(pet_), "Afraid");
    touch_.up(tool_->getPosition());
    step();
    EXPECT_EQ(animationOn(pet_), "Happy");
    EXPECT_EQ(tool_->currentStep, 0u);

    step(30); // the tool goes home first
    dragTo(tool_, petBone("InjectionBone1"));
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
}

TEST_F(ActionPropOperationsTest, KitchenPetEatsOnlyTheRequestedFood) {
    GameSharedData::getInstance()->sceneType = 1;
    ActionOperation food = makeStep(ActionOperation::APPLY_TO_BONE, "mouth");
    food.isFood = true;
    food.playAction = true;
    tool_->addAction(food);
    tool_->eaten = false;

    // Another food than this tool's, so reaching the mouth has no effect and the tool can be tried
    // again.
    GameSharedData::getInstance()->requestedFood = "res/Props/Apple";
    stage::Vec2 finger = dragTo(tool_, petBone("mouth1"));
    EXPECT_EQ(tool_->currentStep, 0u);
    EXPECT_FALSE(tool_->eaten);
    touch_.up(finger);
    step(40);

    // Now the wish equals the tool's own file name, which is what the step compares.
    GameSharedData::getInstance()->requestedFood = "res/Test/Tool";
    finger = dragTo(tool_, petBone("mouth1"), 20, 5);
    // Marked as eaten on contact, while currentStep moves on only after the tool's half-second
    // animation.
    EXPECT_TRUE(tool_->eaten);
    EXPECT_EQ(animationOn(pet_), "Eating");
    EXPECT_EQ(animationOn(tool_->skeleton), "Action2");
    // The snap puts the tip, not the main bone, on the mouth.
    EXPECT_LT(tip(tool_).distance(petBone("mouth1")), 1.0f);
    step(31);
    EXPECT_EQ(tool_->currentStep, 1u);
    touch_.up(finger);
    step(60); // "Eating" lasts 1 s, then "Happy" follows
    EXPECT_EQ(animationOn(pet_), "Happy");
}

TEST_F(ActionPropOperationsTest, PlaygroundToyPlaysAgainAndAgainAwardingAStarEachTime) {
    GameSharedData::getInstance()->sceneType = 2;
    stage::SettingsStore::getInstance()->setIntegerForKey("CurrentBuilding", 1);
    tool_->addAction(makeStep(ActionOperation::TAP_PLAY, "root"));
    // Set by adding the step: a TAP_PLAY step is started by a tap and not by dragging the tool to
    // a bone.
    EXPECT_TRUE(tool_->tapOnly);
    // The sound is looked up in the same level data the tool uses, so the test does not depend on
    // which sound the level names.
    const std::string happy = GameData::getInstance()->getLevelFromBuilding(1, 1).at("HappySound").asString();

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        events_->clear();
        tapTool();
        EXPECT_TRUE(tool_->busy);
        EXPECT_EQ(events_->received(), (std::vector<std::string>{DISABLE_ALL, DISABLE_NAVIGATION}));
        EXPECT_EQ(animationOn(tool_->skeleton), "Action1");
        const std::string dance = animationOn(pet_);
        // The dance is picked at random, and either one is right.
        EXPECT_TRUE(dance == "dance3" || dance == "HappyJump") << dance;
        // The toy plays over the pet.
        const spine::Bone* root = tool_->skeleton->findBone("root");
        // Moving the root bone by the distance from tool to pet draws the toy over the pet while
        // the tool itself stays put. With the tool at (300, 100) and the pet at (960, 400) the
        // root goes to (660, 300); it returns to zero when the play ends.
        EXPECT_EQ(stage::Vec2(root->x, root->y), pet_->getPosition() - tool_->getPosition());
        // A second touch while it plays does nothing.
        tapTool();
        EXPECT_EQ(events_->count(DISABLE_ALL), 1);

        step(32); // "Action1" lasts 0.5 s
        // The first two events belong to the tap; the rest follow when the animation ends. The
        // controls are enabled before the star is awarded, and completion comes last.
        EXPECT_EQ(events_->received(),
                  (std::vector<std::string>{DISABLE_ALL, DISABLE_NAVIGATION, ENABLE_ALL, "EVENT_AWARD_STAR",
                                            ActionProp::EVENT_COMPLETE, PROP_COMPLETE}));
        EXPECT_FALSE(tool_->busy);
        // The toy reports completion each time, yet its step goes back to 0, which is what lets it
        // be played again.
        EXPECT_EQ(tool_->currentStep, 0u);
        EXPECT_EQ(animationOn(pet_), "Happy");
        EXPECT_EQ(stage::Vec2(root->x, root->y), stage::Vec2(0, 0));
        step(30);
        EXPECT_TRUE(tool_->enabled);
    }
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/AnimalSounds/" + happy), 2);
}

TEST_F(ActionPropOperationsTest, BloodPressureMachinePlaysThePetAnimationOnce) {
    tool_->addAction(makeStep(ActionOperation::TAP_PLAY, "root", "BP machine"));
    tapTool();
    EXPECT_EQ(animationOn(pet_), "BP machine");
    step(32); // "BP machine" lasts 0.5 s
    EXPECT_EQ(animationOn(pet_), "Upset");
    EXPECT_EQ(events_->count(ENABLE_NAVIGATION), 1);
    EXPECT_EQ(events_->count(ENABLE_ALL), 0); // not the playground
    // Outside the playground the same kind of step moves on, so the machine is used up after one
    // play.
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
    step(30);
    tapTool();
    step(40);
    // The tap on the finished tool started nothing, or a second enabling event would have followed
    // within the 40 frames.
    EXPECT_EQ(events_->count(ENABLE_NAVIGATION), 1);
}

TEST_F(ActionPropOperationsTest, GameStepsOpenTheirGameInAPopupAndEndWhenItCloses) {
    for (const int type : {ActionOperation::MINI_GAME, ActionOperation::PARTS_GAME}) {
        SCOPED_TRACE(type);
        // Takes the last round's pet and tool off the layer; both are made anew below, so tool_
        // must not be used in between.
        layer_->removeAllChildren();
        events_->clear();
        makePet();
        tool_ = makeTool(pet_);
        ActionOperation op = makeStep(type);
        op.miniGameType = 3;
        tool_->addAction(op);
        step();
        tapTool();
        EXPECT_TRUE(tool_->busy);
        EXPECT_FALSE(tool_->skeleton->isVisible());
        UICustom::PopupDelegates* popup = nullptr;
        // The popup is added to the scene and not to the tool's layer, with a depth near the top
        // of the int range so that it covers the rest.
        for (stage::Node* child : scene_->getChildren())
            if (auto* p = dynamic_cast<UICustom::PopupDelegates*>(child)) popup = p;
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 2147483642);
        EXPECT_FALSE(popup->dismissible);
        ASSERT_EQ(popup->container->getChildrenCount(), 1u);
        stage::Node* game = popup->container->getChildren().at(0);
        if (type == ActionOperation::MINI_GAME) {
            auto* board = dynamic_cast<MiniGame*>(game);
            ASSERT_NE(board, nullptr);
            // The miniGameType of 3 set in the step has to arrive as the game's type; the parts
            // game has no use for it.
            EXPECT_EQ(board->gameType, MiniGame::EAR_WAX);
            EXPECT_EQ(board->popup, popup);
        } else {
            auto* parts = dynamic_cast<MiniGameX*>(game);
            ASSERT_NE(parts, nullptr);
            EXPECT_EQ(parts->popup, popup);
        }
        step(5);
        EXPECT_EQ(tool_->currentStep, 0u);
        // The popup opens closed to dismissal, so it is unlocked first to stand in for a finished
        // game.
        popup->dismissible = true;
        popup->dismiss(false);
        // Finished inside the dismiss call, with no frame in between: the popup tells the tool
        // directly.
        EXPECT_EQ(tool_->currentStep, 1u);
        EXPECT_FALSE(tool_->busy);
        EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
        // A finished game tool stays hidden and does not come back to the panel.
        EXPECT_FALSE(tool_->skeleton->isVisible());
        step(60);
    }
}

TEST_F(ActionPropOperationsTest, GameThatCannotBeMadeClosesItsPopupASecondLaterWithAnError) {
    for (const int type : {ActionOperation::MINI_GAME, ActionOperation::PARTS_GAME}) {
        SCOPED_TRACE(type);
        layer_->removeAllChildren();
        log_->clear();
        makePet();
        tool_ = makeTool(pet_);
        tool_->addAction(makeStep(type));
        step();
        // Armed just before the tap, so that objects made while setting up the pet and the tool
        // cannot use up the failure.
        failNextAllocationOf = type == ActionOperation::MINI_GAME ? sizeof(MiniGame) : sizeof(MiniGameX);
        tapTool();
        ASSERT_EQ(failNextAllocationOf, 0u) << "the game was never made";
        UICustom::PopupDelegates* popup = nullptr;
        for (stage::Node* child : scene_->getChildren())
            if (auto* p = dynamic_cast<UICustom::PopupDelegates*>(child)) popup = p;
        ASSERT_NE(popup, nullptr);
        // Closing takes the popup off the scene, which could free it; this reference keeps it
        // alive for the getParent check at the end.
        stage::RefPtr<UICustom::PopupDelegates> keep(popup);
        EXPECT_EQ(popup->container->getChildrenCount(), 0u);
        ASSERT_EQ(log_->errors().size(), 1u);
        // The error must name the tool's file, so that the log tells which tool had no game.
        EXPECT_NE(log_->errors()[0].find("res/Test/Tool"), std::string::npos) << log_->errors()[0];

        // A tap meant for something else neither closes it nor finishes the step.
        step(30);
        touch_.tap({1500, 900});
        EXPECT_EQ(popup->getParent(), scene_);
        EXPECT_EQ(tool_->currentStep, 0u);
        // With the 30 frames before the tap this makes 61, one more than the second after which
        // the empty popup closes. The step then counts as done, so the player is not stuck on it.
        step(31);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(tool_->currentStep, 1u);
        EXPECT_FALSE(tool_->busy);
        log_->clear();
    }
}

} // namespace
