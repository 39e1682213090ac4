// The automated player on a bare scene with one tool and a pet: only its touches move the tool.
#include "../game/props/PropsFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "game/data/PlayOptions.h"
#include "game/props/ActionProp.h"
#include "game/ui/Popup.h"
#include "host/Autoplayer.h"
#include "spine/Bone.h"
#include "spine/Slot.h"

#include <string>
#include <vector>

namespace {

// Adds log searches and a bounded play loop to the props fixture, from which log_, events_, scene_
// and the makers of pets and tools are inherited.
class AutoplayerTest : public PropsFixture {
  protected:
    // Suffix search, for lines whose frame number the test can't predict: ": tap Thorn1" matches
    // whichever frame stands in front. The size check comes first because size() is unsigned and a
    // shorter line would make the subtraction wrap.
    bool loggedEnding(const std::string& tail) const {
        for (const auto& l : log_->lines())
            if (l.text.size() >= tail.size() && l.text.compare(l.text.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    int countLogged(const std::string& start) const {
        int n = 0;
        // rfind with position 0 can match only at the very start, so this is a prefix test, and
        // the bool adds 0 or 1 to the count.
        for (const auto& l : log_->lines()) n += l.text.rfind(start, 0) == 0;
        return n;
    }
    // Runs the autoplayer and the frame loop until the tool sends its completion event, at most
    // `frames` frames; returns the frames used (or `frames` + 1 when it never completed).
    int playUntilComplete(lumaro_host::Autoplayer& player, int frames) {
        for (int f = 0; f < frames; ++f) {
            // The player touches first, so this frame's touches are waiting when the scene runs
            // it.
            player.step(f, *stage::Director::getInstance()->getView());
            step();
            if (events_->count(ActionProp::EVENT_COMPLETE) > 0) return f;
        }
        // One above the budget, so a timeout fails the callers' EXPECT_LE: 1801 against 1800 for
        // 60 * 30 frames.
        return frames + 1;
    }
};

struct ToolCase {
    const char* what;
    int32_t type;
    const char* boneName;
    int steps;
    bool thenPlate; ///< each step is followed by putting what it picked onto the plate
};

TEST_F(AutoplayerTest, TouchesAloneCompleteEachKindOfDragStep) {
    const ToolCase cases[] = {
        {"apply to the mouth", ActionOperation::APPLY_TO_BONE, "mouth", 1, false},
        {"pull all three thorns", ActionOperation::SWAP_ATTACHMENT, "Thorn", 3, false},
        {"pull each thorn and plate it in one drag", ActionOperation::SWAP_ATTACHMENT, "Thorn", 3, true},
        {"rub both hair spots off", ActionOperation::RUB_OFF, "hair", 2, false},
    };
    // Dragging as the game is designed, then with tap-to-place, by taps and still holds only.
    for (bool taps : {false, true}) {
        for (const ToolCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (taps ? " by taps" : " by drags"));
            // gtest builds the fixture once per test, so each of the eight rounds renews it by
            // hand; a completion event or log line left from the round before would otherwise
            // satisfy this one's checks.
            TearDown();
            SetUp();
            PlayOptions::setOneTapPlay(taps);
            stage::SkeletonAnimation* pet = makePet();
            ActionProp* tool = makeTool(pet);
            for (int i = 0; i < c.steps; ++i) {
                ActionOperation op;
                op.type = c.type;
                op.boneName = c.boneName;
                tool->addAction(op);
                if (!c.thenPlate) continue;
                ActionOperation plate;
                plate.type = ActionOperation::PUT_ON_PLATE;
                plate.boneName = c.boneName;
                plate.attachmentName = "res/Props/plate2.png";
                tool->addAction(plate);
            }
            step();
            // The player's own limit of 18000 frames lies far above the loop's 1800, so a stuck
            // round ends in playUntilComplete and not by the player giving up.
            lumaro_host::Autoplayer player(7, 60L * 60 * 5, taps);
            EXPECT_LE(playUntilComplete(player, 60 * 30), 60 * 30);
            // currentStep has to count all queued actions: 1, 3, 6 and 2 for the four cases.
            EXPECT_EQ(tool->currentStep, static_cast<uint32_t>(c.thenPlate ? 2 * c.steps : c.steps));
            if (c.type == ActionOperation::SWAP_ATTACHMENT) {
                // The three pulls share one name, so finding all three slots empty shows that each
                // went to a different thorn.
                for (const char* t : {"Thorn1", "Thorn2", "Thorn3"}) EXPECT_EQ(attachmentOf(t), "") << t;
            }
            if (c.type == ActionOperation::RUB_OFF) {
                for (const char* h : {"hair1", "hair2"}) EXPECT_EQ(attachmentOf(h), "") << h;
            }
            const std::string first = std::string(c.boneName) + "1";
            if (!taps) {
                EXPECT_TRUE(
                    logged("autoplay: frame 0: " +
                           std::string(c.type == ActionOperation::RUB_OFF ? "rub Tool over " : "drag Tool to ") +
                           first + (c.thenPlate ? " then to the plate" : "")));
                continue;
            }
            EXPECT_TRUE(logged("autoplay: frame 0: tap Tool"));
            EXPECT_TRUE(loggedEnding((c.type == ActionOperation::RUB_OFF ? ": hold on " : ": tap ") + first));
            EXPECT_EQ(c.thenPlate, loggedEnding(": tap the plate"));
            // One line for picking up the tool plus one per action: 2, 4, 7 and 3 for the four
            // cases.
            EXPECT_EQ(countLogged("autoplay:"), c.thenPlate ? 1 + 2 * c.steps : 1 + c.steps)
                << "the tool is tapped once";
            EXPECT_FALSE(loggedEnding("drag") || loggedEnding("rub"));
        }
    }
}

TEST_F(AutoplayerTest, ToyIsTapped) {
    stage::SkeletonAnimation* pet = makePet();
    ActionProp* tool = makeTool(pet);
    ActionOperation tap;
    tap.type = ActionOperation::TAP_PLAY;
    tap.attachmentName = "Happy";
    tool->addAction(tap);
    step();
    lumaro_host::Autoplayer player(3);
    EXPECT_LE(playUntilComplete(player, 60 * 30), 60 * 30);
    EXPECT_EQ(tool->currentStep, 1u);
    EXPECT_TRUE(logged("autoplay: frame 0: tap Tool"));
}

TEST_F(AutoplayerTest, APopupOverTheToolsIsClosedFirst) {
    ActionProp* tool = makeTool(makePet());
    ActionOperation op;
    op.type = ActionOperation::APPLY_TO_BONE;
    op.boneName = "mouth";
    tool->addAction(op);
    // The extra reference keeps the popup alive once it leaves the scene, so its parent can still
    // be asked for at the end.
    stage::RefPtr<UICustom::Popup> popup(UICustom::Popup::createAsMessage("", "Paused"));
    ASSERT_NE(popup.get(), nullptr);
    scene_->addChild(popup.get(), 1000);
    step();
    lumaro_host::Autoplayer player(2);
    EXPECT_LE(playUntilComplete(player, 60 * 30), 60 * 30);
    EXPECT_TRUE(logged("autoplay: frame 0: close the popup"));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(AutoplayerTest, TheSameSeedRubsTheSameWay) {
    std::vector<std::string> fingers;
    for (int run = 0; run < 2; ++run) {
        // Each run starts from a rebuilt scene; leftovers of the first would make the second
        // differ even with equal seeds.
        TearDown();
        SetUp();
        ActionProp* tool = makeTool(makePet());
        ActionOperation rub;
        rub.type = ActionOperation::RUB_OFF;
        rub.boneName = "hair";
        rub.rate = 0.5f;
        tool->addAction(rub);
        step();
        lumaro_host::Autoplayer player(11);
        std::string trace;
        for (int f = 0; f < 200; ++f) {
            player.step(f, *stage::Director::getInstance()->getView());
            step();
            // Truncated to int, so 12.7 and 12.2 both read 12 and only shifts across a whole unit
            // show.
            trace += std::to_string(static_cast<int>(tool->mainBone->worldX)) + " ";
        }
        fingers.push_back(trace);
    }
    EXPECT_EQ(fingers[0], fingers[1]);
}

TEST_F(AutoplayerTest, AStepThatCannotBeDoneIsGivenUpWithALogLine) {
    stage::SkeletonAnimation* pet = makePet();
    ActionProp* tool = makeTool(pet);
    ActionOperation op;
    op.type = ActionOperation::APPLY_TO_BONE;
    op.boneName = "nose"; // the pet has no such bone
    tool->addAction(op);
    step();
    // The second argument is the frame limit: steps 0 to 200 return true and step 201 returns
    // false.
    lumaro_host::Autoplayer player(1, 200);
    int f = 0;
    // The failing call skips the body, so f stays at the frame that gave up; the cap of 1000 ends
    // the loop if that never happens.
    while (f < 1000 && player.step(f, *stage::Director::getInstance()->getView())) {
        step();
        ++f;
    }
    EXPECT_TRUE(player.gaveUp());
    EXPECT_EQ(f, 201);
    EXPECT_TRUE(logged("autoplay: frame 201: giving up on the tools scene after 201 frames"));
    // Giving up is final: a later step also returns false.
    EXPECT_FALSE(player.step(f + 1, *stage::Director::getInstance()->getView()));
}

} // namespace
