// The thorn tool of the hospital on the generated pet, through the touch path a child uses.
#include "PropsFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/SkeletonAnimation.h"
#include "game/props/ActionProp.h"
#include "spine/Bone.h"

namespace {

class ThornToolContentTest : public PropsFixture {};

// Six operations, a pick and a plate for each thorn, form one chain on one tool. currentStep
// therefore runs from 0 to 6, and completion is expected once, not once per thorn.
TEST_F(ThornToolContentTest, ThreeThornsArePulledAndPlatedThenTheToolCompletesOnce) {
    // Assigned to pet_ because petBone and attachmentOf read it.
    pet_ = stage::SkeletonAnimation::createWithJsonFile("res/Pets/Pets.json", "res/Pets/Pets.atlas", 1.0f);
    ASSERT_TRUE(pet_ && pet_->isLoaded());
    ASSERT_TRUE(pet_->setSkin("Puppy"));
    layer_->addChild(pet_);
    pet_->setPosition(960, 180);
    pet_->setScale(1.2f);
    for (const char* thorn : {"Thorn1", "Thorn2", "Thorn3"}) ASSERT_TRUE(pet_->setAttachment(thorn, "Thorn"));

    ActionProp* tool = ActionProp::create("res/Props/EPTool", pet_);
    ASSERT_NE(tool, nullptr);
    layer_->addChild(tool);
    tool->setPosition(1700, 600);
    tool->setScale(0.8f);
    for (int i = 0; i < 3; ++i) {
        ActionOperation pick;
        pick.type = ActionOperation::SWAP_ATTACHMENT;
        pick.boneName = "Thorn";
        tool->addAction(pick);
        ActionOperation plate;
        plate.type = ActionOperation::PUT_ON_PLATE;
        plate.boneName = "Thorn";
        plate.attachmentName = "res/Props/plate2.png";
        plate.sparkleOnEnd = true;
        tool->addAction(plate);
    }
    step();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::string thorn;
        // Takes the first thorn still on the pet, so each round aims at one that is left.
        for (const char* t : {"Thorn1", "Thorn2", "Thorn3"})
            if (thorn.empty() && !attachmentOf(t).empty()) thorn = t;
        ASSERT_FALSE(thorn.empty());
        dragTo(tool, petBone(thorn));
        // A pick ends on an odd step: 1, 3, then 5.
        ASSERT_EQ(tool->currentStep, 2u * round + 1);
        const stage::Vec2 tipOffset(tool->targetBone->worldX - tool->mainBone->worldX,
                                    tool->targetBone->worldY - tool->mainBone->worldY);
        // Takes the plate point (130, 400) into the tool's own space, where x is (130 - 1700) /
        // 0.8 = -1962.5, then steps back by the tip offset so that the tip, not the main bone,
        // lands on the plate.
        const stage::Vec2 finger = tool->convertToWorldSpace(
            (stage::Vec2(130, 400) - tool->getPosition()) * (1 / 0.8f) - tipOffset);
        // Keeps the finger there until the step advances, for at most 60 frames.
        for (int i = 0; i < 60 && tool->currentStep == 2u * round + 1; ++i) {
            touch_.move(finger);
            step();
        }
        EXPECT_EQ(tool->currentStep, 2u * round + 2);
        // The finger dragTo put down is lifted only here, so pulling and plating are one touch.
        touch_.up(finger);
        step(40);
    }
    for (const char* t : {"Thorn1", "Thorn2", "Thorn3"}) EXPECT_EQ(attachmentOf(t), "") << t;
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
    EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Magic Chimes 05.mp3"), 3);
    EXPECT_FALSE(tool->enabled);
}

} // namespace
