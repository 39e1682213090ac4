// Tap-to-place on a bare scene with the test tool and pet: taps and holds only, through the touch path a
// finger uses.
#include "PropsFixture.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayOptions.h"
#include "game/props/ActionProp.h"
#include "game/ui/PopupDelegates.h"
#include "spine/Bone.h"
#include "spine/Slot.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const stage::Vec2 PLATE(130, 400);
const stage::Vec2 NOWHERE(600, 900);
constexpr const char* REACHED = "res/Sounds/Tools/Bag 10.mp3";

class TapToPlaceTest : public PropsFixture {
  protected:
    void SetUp() override {
        PropsFixture::SetUp();
        PlayOptions::setOneTapPlay(true);
        tool_ = makeTool(makePet());
    }
    void add(int32_t type, const char* bone, bool playAction = false) {
        ActionOperation op;
        op.type = type;
        op.boneName = bone;
        op.playAction = playAction;
        if (playAction) op.reachSound = REACHED;
        if (type == ActionOperation::PUT_ON_PLATE) op.attachmentName = "res/Props/plate2.png";
        if (type == ActionOperation::APPLY_TO_BONE) op.isFood = true;
        tool_->addAction(op);
    }
    stage::Vec2 grabPoint() const {
        tool_->skeleton->updateWorldTransform();
        return tool_->convertToWorldSpace(stage::Vec2(tool_->mainBone->worldX, tool_->mainBone->worldY));
    }
    /// A tap (down and up in one frame), then `frames` frames.
    void tapAt(stage::Vec2 world, int frames = 5) {
        touch_.tap(world);
        step(frames);
    }
    /// A finger held at `world` for `frames` frames, then lifted.
    void holdAt(stage::Vec2 world, int frames) {
        touch_.down(world);
        step(frames);
        touch_.up(world);
        step();
    }
    bool stepUntilStep(uint32_t step, int frames = 120) {
        return stage_->stepUntil([&] { return tool_->currentStep == step; }, frames);
    }
    float alphaOf(const char* slot) const { return pet_->findSlot(slot)->color.a; }
    ActionProp* tool_ = nullptr;
};

TEST_F(TapToPlaceTest, ATapLiftsTheToolWhichPulsesAndDoesNothingUntilAPlaceIsTapped) {
    add(ActionOperation::SWAP_ATTACHMENT, "Thorn");
    const stage::Vec2 home(tool_->mainBone->x, tool_->mainBone->y);
    // Off the middle of the tool, held for a few frames as a child's tap is.
    touch_.down(grabPoint() + stage::Vec2(60, 40));
    step(6);
    touch_.up(grabPoint() + stage::Vec2(60, 40));
    step();
    EXPECT_TRUE(tool_->isTapHeld());
    EXPECT_FALSE(tool_->dragging);
    std::vector<float> scales;
    for (int i = 0; i < 60; ++i) {
        step();
        scales.push_back(tool_->skeleton->getScale());
    }
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.05f);
    EXPECT_FLOAT_EQ(*std::min_element(scales.begin(), scales.end()), 1.0f);
    EXPECT_LT(stage::Vec2(tool_->mainBone->x, tool_->mainBone->y).distance(home), 0.5f) << "settled back in place";
    EXPECT_EQ(tool_->currentStep, 0u);
    EXPECT_EQ(attachmentOf("Thorn1"), "Thorn");
}

// Each kind of drag step, played with taps (and a hold where it rubs), ends the way the drag ends it.
TEST_F(TapToPlaceTest, EachDragStepIsPlayedByTaps) {
    struct Case {
        const char* what;
        std::function<void()> script;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"pull a thorn and put it on the plate",
         [this] {
             add(ActionOperation::SWAP_ATTACHMENT, "Thorn");
             add(ActionOperation::PUT_ON_PLATE, "Thorn");
         },
         [this] {
             tapAt(grabPoint());
             tapAt(petBone("Thorn2"), 0);
             ASSERT_TRUE(stepUntilStep(1));
             EXPECT_EQ(attachmentOf("Thorn2"), "");
             EXPECT_EQ(attachmentOf("Thorn1"), "Thorn");
             // Still held where the thorn was, waiting for the plate, which has slid in.
             step(20);
             EXPECT_TRUE(tool_->isTapHeld());
             EXPECT_LT(tip(tool_).distance(petBone("Thorn2")), 50);
             tapAt(PLATE, 0);
             ASSERT_TRUE(stepUntilStep(2));
             EXPECT_EQ(sounds_->timesPlayed("res/Sounds/Whoosh 07.mp3"), 1);
         }},
        {"feed the pet", [this] { add(ActionOperation::APPLY_TO_BONE, "mouth", true); },
         [this] {
             tapAt(grabPoint());
             tapAt(petBone("mouth1") + stage::Vec2(40, -30), 0);
             ASSERT_TRUE(stepUntilStep(1, 240));
             EXPECT_TRUE(tool_->eaten);
             EXPECT_EQ(animationOn(pet_), "Eating");
             EXPECT_EQ(sounds_->timesPlayed(REACHED), 1);
         }},
        {"rub both hair spots off, each by a hold",
         [this] {
             add(ActionOperation::RUB_OFF, "hair");
             add(ActionOperation::RUB_OFF, "hair");
         },
         [this] {
             tapAt(grabPoint());
             holdAt(petBone("hair1"), 90);
             EXPECT_EQ(tool_->currentStep, 1u);
             EXPECT_EQ(attachmentOf("hair1"), "");
             // A tap without a hold only brings the tool there: the rub needs the finger to stay.
             tapAt(petBone("hair2"), 60);
             EXPECT_EQ(tool_->currentStep, 1u);
             EXPECT_TRUE(tool_->isTapHeld());
             EXPECT_GT(alphaOf("hair2"), 0.5f);
             holdAt(petBone("hair2"), 60);
             EXPECT_EQ(tool_->currentStep, 2u);
         }},
        {"rub the bubble on", [this] { add(ActionOperation::RUB_ON, "bubble"); },
         [this] {
             tapAt(grabPoint());
             holdAt(petBone("bubble1"), 60);
             EXPECT_EQ(tool_->currentStep, 1u);
             EXPECT_FLOAT_EQ(alphaOf("bubble1"), 1.0f);
         }},
        {"press two thorns with an action, held between them",
         [this] {
             add(ActionOperation::SWAP_ATTACHMENT, "Thorn", true);
             add(ActionOperation::SWAP_ATTACHMENT, "Thorn", true);
         },
         [this] {
             tapAt(grabPoint());
             tapAt(petBone("Thorn3"), 40);
             EXPECT_FALSE(tool_->enabled) << "Action2 plays";
             ASSERT_TRUE(stepUntilStep(1));
             step(40);
             EXPECT_TRUE(tool_->isTapHeld());
             tapAt(petBone("Thorn1"), 0);
             ASSERT_TRUE(stepUntilStep(2));
             EXPECT_EQ(sounds_->timesPlayed(REACHED), 2);
             EXPECT_EQ(attachmentOf("Thorn2"), "Thorn");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.script();
        step();
        c.play();
        step(30);
        EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 1);
        EXPECT_EQ(events_->count("__cc_Action_Event_Prop_Complete"), 1);
        EXPECT_FALSE(tool_->isTapHeld());
        EXPECT_FALSE(tool_->dragging);
    }
}

TEST_F(TapToPlaceTest, ATapElsewherePutsTheToolBackAsLettingGoOfADragWould) {
    add(ActionOperation::SWAP_ATTACHMENT, "Thorn");
    add(ActionOperation::PUT_ON_PLATE, "Thorn");
    tool_->setSounds("", "res/Sounds/Tools/Metal Tools 02.mp3", "");
    const stage::Vec2 home(tool_->mainBone->x, tool_->mainBone->y);

    // Lifted, then a tap on nothing: home, with the drop sound.
    tapAt(grabPoint());
    tapAt(NOWHERE, 40);
    EXPECT_FALSE(tool_->isTapHeld());
    EXPECT_EQ(sounds_->timesPlayed("Metal Tools 02.mp3"), 1);
    EXPECT_LT(stage::Vec2(tool_->mainBone->x, tool_->mainBone->y).distance(home), 1);

    // A second tap on the tool itself puts it back too.
    tapAt(grabPoint());
    tapAt(grabPoint(), 40);
    EXPECT_FALSE(tool_->isTapHeld());
    EXPECT_EQ(sounds_->timesPlayed("Metal Tools 02.mp3"), 2);

    // Holding a picked thorn, a tap elsewhere drops it back on the pet, as letting go does.
    tapAt(grabPoint());
    tapAt(petBone("Thorn1"), 0);
    ASSERT_TRUE(stepUntilStep(1));
    step(20);
    tapAt(NOWHERE, 40);
    EXPECT_EQ(tool_->currentStep, 0u);
    EXPECT_EQ(attachmentOf("Thorn1"), "Thorn");
    EXPECT_FALSE(tool_->isTapHeld());
    EXPECT_EQ(events_->count(ActionProp::EVENT_COMPLETE), 0);
}

TEST_F(TapToPlaceTest, TheRefusedFoodGoesBackAndAFingerThatMovesStillDrags) {
    add(ActionOperation::APPLY_TO_BONE, "mouth");
    GameSharedData::getInstance()->sceneType = 1; // kitchen
    GameSharedData::getInstance()->requestedFood = "res/Props/Apple";
    tapAt(grabPoint());
    tapAt(petBone("mouth1"), 45);
    EXPECT_LT(tip(tool_).distance(petBone("mouth1")), 50) << "it goes to the mouth";
    step(60);
    EXPECT_EQ(tool_->currentStep, 0u);
    EXPECT_FALSE(tool_->isTapHeld());
    EXPECT_GT(tip(tool_).distance(petBone("mouth1")), 500) << "and comes back";

    // The option on does not take dragging away.
    GameSharedData::getInstance()->requestedFood = "res/Test/Tool";
    dragTo(tool_, petBone("mouth1"));
    EXPECT_EQ(tool_->currentStep, 1u);
}

TEST_F(TapToPlaceTest, APopupOverTheSceneTakesTheHeldToolBackAndTapsDoNotReachIt) {
    add(ActionOperation::SWAP_ATTACHMENT, "Thorn");
    tapAt(grabPoint());
    ASSERT_TRUE(tool_->isTapHeld());
    UICustom::PopupDelegates* popup = UICustom::PopupDelegates::create();
    stage::Director::getInstance()->getRunningScene()->addChild(popup, 1000);
    step(2);
    EXPECT_FALSE(tool_->isTapHeld());
    tapAt(grabPoint());
    tapAt(petBone("Thorn1"), 60);
    EXPECT_FALSE(tool_->isTapHeld());
    EXPECT_EQ(tool_->currentStep, 0u);
    // Closed (the tap on it dismissed it): the tool lifts again.
    step(30);
    tapAt(grabPoint());
    EXPECT_TRUE(tool_->isTapHeld());
}

} // namespace
