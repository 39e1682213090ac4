/*
 * Drives a tool over a pet skeleton, by finger or by direct calls, and checks how its list of
 * steps advances. Steps are added first with addAction; a touch then brings the tip near a
 * numbered bone such as Thorn1, the current step swaps or fades the matching slot, and NextAction
 * ends it and starts the next or finishes the tool. Results are read back from slots, recorded
 * events, played sounds and currentStep. Time passes in simulated frames of a sixtieth of a
 * second, so step(30) is half a second.
 */
#include "PropsFixture.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SkeletonAnimation.h"
#include "game/data/GameSharedData.h"
#include "game/props/ActionProp.h"
#include "game/scene/PointerTutorial.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Slot.h"

namespace {

// boneName is a prefix without a number: the tool appends 1, 2, 3 and so on to find the bone and
// its slot.
ActionOperation swapStep(const std::string& bone, const std::string& attachment) {
    ActionOperation op;
    op.type = ActionOperation::SWAP_ATTACHMENT;
    op.boneName = bone;
    op.attachmentName = attachment;
    return op;
}

// The rate scales how much each frame of rubbing fades the slot, so 0 gives a step that never
// ends.
ActionOperation rubStep(int type, const std::string& bone, float rate) {
    ActionOperation op;
    op.type = type;
    op.boneName = bone;
    op.rate = rate;
    return op;
}

class ActionPropTest : public PropsFixture {
  protected:
    void SetUp() override {
        PropsFixture::SetUp();
        makePet();
        tool_ = makeTool(pet_);
        ASSERT_NE(tool_, nullptr);
        step();
    }
    // Not owned here: the layer holds the node, so a test that removes the tool must assign a new
    // one or stop using this pointer.
    ActionProp* tool_ = nullptr;
};

// The result is the number of the bone that was hit, so 2 means Thorn2 and 0 means none.
TEST_F(ActionPropTest, TipMustComeCloserThanFiftyToANumberedBone) {
    tool_->addAction(swapStep("Thorn", ""));
    struct Case {
        stage::Vec2 offset;
        int expected;
    };
    // The limit is strict and measured in a straight line: 49.9 hits and 50 misses, and (-30, -40)
    // misses as well because its length is sqrt(900 + 1600) = 50.
    const Case cases[] = {{{0, 0}, 2}, {{49.9f, 0}, 2}, {{0, -49.9f}, 2}, {{50, 0}, 0}, {{-30, -40}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        placeTipOn(tool_, petBone("Thorn2") + c.offset);
        EXPECT_EQ(tool_->isBoneInRange("Thorn", 50, 5), c.expected);
    }
    EXPECT_EQ(tool_->isBoneInRange("Thorn", 50, 0), 0);
}

TEST_F(ActionPropTest, FirstShowingThornInOrderWinsAndEmptySlotsAreSkipped) {
    tool_->addAction(swapStep("Thorn", ""));
    // Thorn3 next to Thorn2: both in range.
    pet_->findBone("Thorn3")->x = 10;
    // The tip is near both bones, so distance does not decide: the search goes up from 1, passes
    // Thorn1, which is out of reach, and stops at Thorn2.
    placeTipOn(tool_, petBone("Thorn2") + stage::Vec2(5, 0));
    EXPECT_EQ(tool_->isBoneInRange("Thorn", 50, 5), 2);
    EXPECT_EQ(tool_->currentSlot, "Thorn2");
    pet_->setAttachment("Thorn2", "");
    EXPECT_EQ(tool_->isBoneInRange("Thorn", 50, 5), 3);
    // A slot showing a picture of another name does not count either.
    pet_->findSlot("Thorn3")->setAttachment(pet_->getAttachment("hair1", "hair"));
    EXPECT_EQ(tool_->isBoneInRange("Thorn", 50, 5), 0);
}

TEST_F(ActionPropTest, DraggedOntoAThornSwapsItsSlotAndCompletesWithBothEventsOnce) {
    ActionOperation op = swapStep("Thorn", "");
    op.sparkleOnEnd = true;
    op.endSound = "res/Test/end.wav";
    writeSound("res/Test/end.wav", 0.1);
    tool_->addAction(op);
    std::vector<std::string> seenByFinish;
    // onFinished runs after the events: the copy taken here already holds both of them, in the
    // order they were sent.
    tool_->onFinished = [&] { seenByFinish = events_->received(); };
    int completes = 0;
    tool_->onComplete = [&] { ++completes; };

    const stage::Vec2 finger = dragTo(tool_, petBone("Thorn1"));
    EXPECT_EQ(attachmentOf("Thorn1"), "");
    EXPECT_EQ(attachmentOf("Thorn2"), "Thorn");
    // One step was added, so 1 is past the end and marks the tool as finished.
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(seenByFinish, (std::vector<std::string>{ActionProp::EVENT_COMPLETE, "__cc_Action_Event_Prop_Complete"}));
    EXPECT_EQ(sounds_->timesPlayed("res/Test/end.wav"), 1);
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Magic Chimes 05.mp3"), 1);

    // Holding on over another thorn does nothing more.
    touch_.move(finger + (petBone("Thorn2") - petBone("Thorn1")));
    step(30);
    touch_.up(finger);
    step(60);
    EXPECT_EQ(attachmentOf("Thorn2"), "Thorn");
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
    EXPECT_EQ(events_->count("__cc_Action_Event_Prop_Complete"), 1);
    // 0.35 s after finishing the tool is switched off (outside the playground).
    EXPECT_FALSE(tool_->enabled);
    EXPECT_EQ(animationOn(tool_->skeleton), "IdleDisable");

    // A late completion notice (an animation or popup outliving its step) finds no step to end.
    tool_->NextAction();
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
}

TEST_F(ActionPropTest, ToolsInThePlaygroundStayUsableAfterFinishing) {
    // Scene type 2 selects the playground, where a finished tool is not switched off. It has to be
    // set before the tool finishes.
    GameSharedData::getInstance()->sceneType = 2;
    tool_->addAction(swapStep("Thorn", ""));
    const stage::Vec2 finger = dragTo(tool_, petBone("Thorn1"));
    touch_.up(finger);
    step(60);
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_TRUE(tool_->enabled);
}

// With playAction, contact does not end the step at once: the swap and the reach sound happen on
// contact, the tool is locked while "Action2" runs, and the end of that animation advances the
// step.
TEST_F(ActionPropTest, PlayActionSnapsPlaysAction2AndAdvancesWhenItCompletes) {
    writeSound("res/Test/reach.wav", 0.1);
    ActionOperation op = swapStep("Thorn", "");
    op.playAction = true;
    op.reachSound = "res/Test/reach.wav";
    tool_->addAction(op);
    tool_->addAction(swapStep("Thorn", ""));
    // The tip meets Thorn1 on the way (the finger stops beyond it) and snaps onto it.
    const stage::Vec2 finger = dragTo(tool_, petBone("Thorn1") + stage::Vec2(30, 0), 20, 5);
    EXPECT_EQ(sounds_->timesPlayed("res/Test/reach.wav"), 1);
    EXPECT_EQ(attachmentOf("Thorn1"), "");
    EXPECT_TRUE(tool_->operations[0].running);
    EXPECT_FALSE(tool_->enabled);
    EXPECT_EQ(animationOn(tool_->skeleton), "Action2");
    // The whole tool moves: the tip keeps its place under the main bone, so the picture lands too.
    EXPECT_LT(tip(tool_).distance(petBone("Thorn1")), 1.0f);
    EXPECT_EQ(tool_->targetBone->x, 0.0f);
    EXPECT_EQ(tool_->targetBone->y, -40.0f);
    EXPECT_EQ(tool_->currentStep, 0u);
    // 30 frames are exactly 0.5 s; the extra one makes sure the animation has ended.
    step(31); // "Action2" lasts 0.5 s
    EXPECT_EQ(tool_->currentStep, 1u);
    EXPECT_TRUE(tool_->enabled);
    EXPECT_FALSE(tool_->operations[0].running);
    touch_.up(finger);
    // Home again, the tip sits where it started: the next target is met where the finger puts it.
    step(30);
    EXPECT_LT(tip(tool_).distance(stage::Vec2(TOOL_X, TOOL_Y - 40)), 1.0f);
}

TEST_F(ActionPropTest, RubbingFadesTheSlotPerFrame) {
    struct Case {
        int type;
        const char* bone;
        float rate;
        int frames; // of rubbing until the step ends; 0: never
    };
    // At the same rate, showing takes half as many frames as clearing, 23 against 46, and a rate
    // of 2.5 cuts 46 to 18. A rate of 0 changes nothing, so that step never ends.
    const Case cases[] = {
        {ActionOperation::RUB_OFF, "hair", 1.0f, 46},
        {ActionOperation::RUB_OFF, "hair", 2.5f, 18},
        {ActionOperation::RUB_ON, "bubble", 1.0f, 23},
        {ActionOperation::RUB_OFF, "hair", 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bone << " at rate " << c.rate);
        // Removing the old nodes gives each case an unfaded pet and a tool at step 0. tool_ is not
        // used after this; the loop works with its own pointer.
        layer_->removeAllChildren();
        makePet();
        ActionProp* tool = makeTool(pet_);
        tool->addAction(rubStep(c.type, c.bone, c.rate));
        step();
        placeTipOn(tool, petBone(std::string(c.bone) + "1"));
        hold(tool);
        int frames = 0;
        while (tool->currentStep == 0 && frames < 200) {
            step();
            ++frames;
        }
        touch_.up(tool->getPosition());
        const spine::Slot* slot = pet_->findSlot(std::string(c.bone) + "1");
        if (c.frames == 0) {
            EXPECT_EQ(tool->currentStep, 0u);
            EXPECT_NE(slot->attachment(), nullptr);
        } else if (c.type == ActionOperation::RUB_OFF) {
            EXPECT_EQ(frames, c.frames);
            EXPECT_EQ(slot->attachment(), nullptr);
            EXPECT_EQ(slot->color.a, 0.0f);
        } else {
            EXPECT_EQ(frames, c.frames);
            EXPECT_EQ(slot->color.a, 1.0f);
            // Colour is kept in two places, on the slot and on its attachment, and both must be
            // full for the picture to show completely.
            EXPECT_EQ(stage::SkeletonAnimation::getAttachmentColor(slot->attachment())->a, 1.0f);
        }
        step(60);
    }
}

TEST_F(ActionPropTest, RubbingTakesTheNearestSpotThatStillShows) {
    // hair2 moved 30 units right of hair1: both are in reach of a tip near hair1.
    pet_->findBone("hair2")->x = -70;
    struct Case {
        const char* what;
        bool hair1Cleared;
        stage::Vec2 fromHair1;
    };
    // Along x, hair1 is at -100 and hair2 at -70: the first tip is 10 from hair1 and 40 from
    // hair2, the second 25 and 5. hair2 must win both times, first because hair1 shows nothing,
    // then because it is nearer.
    const Case cases[] = {
        {"a cleared neighbour nearer than the one that shows", true, {-10, 0}},
        {"both show, the second is nearer", false, {25, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer_->removeChild(tool_);
        pet_->setAttachment("hair1", c.hair1Cleared ? "" : "hair");
        pet_->setAttachment("hair2", "hair");
        tool_ = makeTool(pet_);
        tool_->addAction(rubStep(ActionOperation::RUB_OFF, "hair", 1.0f));
        step();
        placeTipOn(tool_, petBone("hair1") + c.fromHair1);
        hold(tool_);
        // 10 frames leave the fade unfinished, as a full one takes 46 at this rate, so hair2 still
        // has an attachment whose colour can be read.
        step(10);
        EXPECT_EQ(tool_->currentSlot, "hair2");
        EXPECT_LT(stage::SkeletonAnimation::getAttachmentColor(pet_->findSlot("hair2")->attachment())->a, 1.0f);
        if (!c.hair1Cleared) {
            EXPECT_EQ(stage::SkeletonAnimation::getAttachmentColor(pet_->findSlot("hair1")->attachment())->a, 1.0f);
        }
        touch_.up(tool_->getPosition());
        step(60);
    }
}

TEST_F(ActionPropTest, ScriptsThatCannotAdvanceNeverComplete) {
    // No steps at all: the tool only drags.
    dragTo(tool_, petBone("Thorn1"));
    touch_.up(tool_->getPosition());
    step(60);
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 0);

    // An unknown type stalls at its step.
    ActionOperation op = swapStep("Thorn", "");
    op.type = 42;
    tool_->addAction(op);
    // addAction installs the touch handler by type; 42 matches none, so reaching the thorn has
    // nothing to run and the step stays current.
    EXPECT_FALSE(tool_->operations[0].onTouch);
    const stage::Vec2 finger = dragTo(tool_, petBone("Thorn1"));
    touch_.up(finger);
    step(60);
    EXPECT_EQ(tool_->currentStep, 0u);
    EXPECT_EQ(attachmentOf("Thorn1"), "Thorn");
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 0);
}

TEST_F(ActionPropTest, StepBackFromTheFirstStepWrapsToTheLast) {
    for (int i = 0; i < 3; ++i) tool_->addAction(swapStep("Thorn", ""));
    tool_->PreviousAction();
    EXPECT_EQ(tool_->currentStep, 2u);
    tool_->PreviousAction();
    EXPECT_EQ(tool_->currentStep, 1u);
}

TEST_F(ActionPropTest, StepsRunTheirCallbacksInOrder) {
    std::vector<std::string> calls;
    ActionOperation first = swapStep("Thorn", "");
    ActionOperation second = swapStep("Thorn", "");
    tool_->addAction(first);
    tool_->addAction(second);
    // Wrap the installed callbacks to watch the order.
    for (int i = 0; i < 2; ++i) {
        // Taken by reference from the tool's own list, because changing first or second after
        // addAction would not reach the stored steps. n is captured by value since it ends with
        // each pass of the loop.
        ActionOperation& op = tool_->operations[i];
        const std::string n = std::to_string(i);
        op.onStart = [&calls, n] { calls.push_back("start" + n); };
        op.onEnd = [&calls, n] { calls.push_back("end" + n); };
    }
    tool_->onFinished = [&] { calls.push_back("finished"); };
    // NextAction ends the current step before it starts the next: the first call gives end0 and
    // start1, the second end1 and finished.
    tool_->NextAction();
    tool_->NextAction();
    tool_->NextAction(); // past the end: nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"end0", "start1", "end1", "finished"}));
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
}

TEST_F(ActionPropTest, FinishFadesTheNamedSlotsAndPlaysTheFinishAnimation) {
    ActionOperation op = swapStep("Thorn", "");
    // A name without a number again: dirt1 and dirt2 both fade, while hair1 stays as it is.
    op.fadeSlotName = "dirt";
    op.finishAnimation = "Happy";
    tool_->addAction(swapStep("Thorn", ""));
    tool_->addAction(op); // the last step added decides the finish
    tool_->NextAction();
    tool_->NextAction();
    step(15);
    // After 15 of about 30 frames the alpha should be near 0.5; the wide bounds leave room for a
    // frame more or less.
    const float halfway = pet_->findSlot("dirt1")->color.a;
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.7f);
    EXPECT_EQ(animationOn(pet_, 5), "Happy");
    step(16);
    EXPECT_EQ(pet_->findSlot("dirt1")->color.a, 0.0f);
    EXPECT_EQ(pet_->findSlot("dirt2")->color.a, 0.0f);
    EXPECT_EQ(pet_->findSlot("hair1")->color.a, 1.0f);
    EXPECT_EQ(animationOn(pet_, 5), "");
}

TEST_F(ActionPropTest, HelpPointersGoToTheThornsThatStillShow) {
    makeHelpPointers();
    tool_->addAction(swapStep("Thorn", ""));
    tool_->addAction(swapStep("Thorn", ""));
    const auto& pointers = GameSharedData::getInstance()->helpPointers;
    // The first step shows help only once the tool is touched.
    for (const PointerTutorial* p : pointers) EXPECT_FALSE(p->running);
    dragTo(tool_, petBone("Thorn1"), 20, 10);
    EXPECT_EQ(tool_->currentStep, 1u);
    // The end of the swap (and the start of the next) point at the two thorns left.
    ASSERT_EQ(pointers.at(0)->getParent(), pet_);
    // Positions are in the pet's own space, since the pointer is now its child: Thorn2 is at (0,
    // 100) and Thorn3 at (100, 100).
    EXPECT_LT(pointers.at(0)->getPosition().distance({0, 100}), 1e-3f);
    EXPECT_LT(pointers.at(1)->getPosition().distance({100, 100}), 1e-3f);
    EXPECT_TRUE(pointers.at(1)->running);
    EXPECT_EQ(pointers.at(2)->getPosition(), stage::Vec2(100000, 100000));
    EXPECT_FLOAT_EQ(pointers.at(0)->getScaleX(), 0.5f);
    // Moved pointers still hear their events.
    stage::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PointerTutorial::EVENT_PAUSE_POINTER);
    EXPECT_FALSE(pointers.at(1)->running);
    tool_->checkHelp("Thorn", true, true);
    EXPECT_TRUE(pointers.at(1)->running);
    touch_.up(tool_->getPosition());
    // Letting go turns the help off.
    for (const PointerTutorial* p : pointers) EXPECT_FALSE(p->running);
}

} // namespace

namespace {

TEST_F(ActionPropTest, ArrowHintsMarkEveryLaterStepsTargetAfterHalfASecond) {
    for (int i = 0; i < 4; ++i) tool_->addAction(swapStep("Thorn", ""));
    tool_->setUpHelp();
    // Hints are added as children of the tool, so they are picked out by type from among its
    // children.
    auto hints = [this] {
        std::vector<PointerTutorial*> found;
        for (stage::Node* child : tool_->getChildren())
            if (auto* p = dynamic_cast<PointerTutorial*>(child)) found.push_back(p);
        return found;
    };
    // 29 frames are just under half a second and two more are just over it.
    step(29);
    EXPECT_TRUE(hints().empty());
    step(2);
    // Steps 1 … 3 name "Thorn1" … "Thorn3"; step 0 gets none.
    const std::vector<PointerTutorial*> made = hints();
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t s = 1; s <= 3; ++s) {
        const PointerTutorial* p = made[s - 1];
        EXPECT_EQ(p->mode, 2);
        EXPECT_EQ(p->getLocalZOrder(), 20);
        EXPECT_EQ(p->startDelay, 0.0f);
        // startPoint is relative to the tool, which is why the tool's position is subtracted from
        // the bone's.
        EXPECT_LT(p->startPoint.distance(petBone("Thorn" + std::to_string(s)) - tool_->getPosition()), 1e-3f);
    }
    EXPECT_TRUE(log_->hasDebugLine("tposx : 500.000000 , tposy : 100.000000"));
}

} // namespace
