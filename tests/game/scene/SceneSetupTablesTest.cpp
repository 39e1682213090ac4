// What each play-scene kind is built from, written out by hand: every tool's file, drag animation,
// scale and sounds, the pet pictures it starts from and its whole script. The scene is built the way
// the game builds it and its tools are read back, so a changed table entry fails here.
#include "PlayFixture.h"

#include "engine/scene/SkeletonAnimation.h"
#include "game/data/GameData.h"
#include "game/props/ActionProp.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "spine/Attachment.h"
#include "spine/Slot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Steps name only what differs from a fresh record.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// One expected script step, compared field by field with an ActionOperation. The defaults must
// equal those of the game's own record, because steps leave unmentioned fields to them: a step
// that isn't a mini game still expects miniGameType 3 and rate 1.
struct Step {
    int type = 0;
    std::string bone;
    std::string attachment;
    std::string fade;
    std::string finish;
    std::string endSound;
    std::string reachSound;
    int miniGame = 3;
    bool playAction = false;
    bool food = false;
    bool sparkle = false;
    float rate = 1.0f;
};

// One expected panel tool. The tables fill it by position, so the order of the fields matters:
// pick and loop are both strings, and swapping them would compile. The attachments are pairs of a
// pet slot and the picture it must show, and the script lists the steps in playing order.
struct Tool {
    std::string file;
    std::string drag;
    float scale = 1.0f;
    std::string pick;
    std::string loop;
    std::vector<std::pair<std::string, std::string>> attachments;
    std::vector<Step> script;
};

using Steps = std::vector<Step>;

// Repeats a whole group, keeping its inner order. times(3, {swap, plate}) gives six steps: swap,
// plate, swap, plate, swap, plate. A count of zero gives an empty script.
Steps times(int n, const Steps& group) {
    Steps out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), group.begin(), group.end());
    return out;
}

// Step types as plain numbers, written here and not taken from the game, so renumbering them there
// fails the comparison. The enum is unscoped, so a name can go straight into Step::type.
enum : int { TAP = 0, SWAP = 1, PLATE = 2, APPLY = 3, RUB_OFF = 4, RUB_ON = 5, GAME = 6, PARTS = 7 };

// Sound paths used by the tables below. They are spelled out by hand, so a path changed in the
// game data shows up as a mismatch.
const std::string METAL_01 = "res/Sounds/Tools/Metal Tools 01.mp3";
const std::string METAL_02 = "res/Sounds/Tools/Metal Tools 02.mp3";
const std::string METAL_03 = "res/Sounds/Tools/Metal Tools 03.mp3";
const std::string METAL_05 = "res/Sounds/Tools/Metal Tools 05.mp3";
const std::string BAG_04 = "res/Sounds/Tools/Bag 04.mp3";
const std::string BAG_10 = "res/Sounds/Tools/Bag 10.mp3";
const std::string TIGHT_08 = "res/Sounds/Tools/UI Tight 08.mp3";
const std::string TIGHT_23 = "res/Sounds/Tools/UI Tight 23.mp3";
const std::string WATER = "res/Sounds/Tools/waterFlowLooped.mp3";
const std::string ENGINE = "res/Sounds/Tools/Engine 7 Loop.mp3";

// The hospital in complaint-alphabet order; the stitches (C) stand apart, as the plasters (S) leave
// them out whenever both are asked for.
std::vector<Tool> hospitalWithoutStitches() {
    // Lists 23 tools in the order the panel must hold them. Repeat counts follow the pictures on
    // the pet: three thorns take three swap and plate pairs, so six steps, and four lice take
    // eight. The slot number needn't match the picture number, as slot hair1 shows hair2. A file
    // may appear twice: the two sprays differ in slots and steps, and the two laser guns only in
    // their mini game, 0 and 1.
    return {
        {"res/Props/EPTool",
         "Action3",
         1.0f,
         METAL_02,
         "",
         {{"Thorn1", "Thorn"}, {"Thorn2", "Thorn"}, {"Thorn3", "Thorn"}},
         times(3, {{.type = SWAP, .bone = "Thorn"},
                   {.type = PLATE, .bone = "Thorn", .attachment = "res/Props/plate2.png", .sparkle = true}})},
        {"res/Props/Tube",
         "Action1",
         1.0f,
         METAL_01,
         "",
         {{"rash1", "rash"}, {"rash2", "rash"}, {"rash3", "rash"}},
         times(3, {{.type = SWAP,
                    .bone = "rash",
                    .attachment = "tubeComplete",
                    .fade = "rash",
                    .endSound = TIGHT_08,
                    .sparkle = true}})},
        {"res/Props/sunny plast",
         "Action1",
         1.0f,
         BAG_04,
         "",
         {{"cut1", "cut"}, {"cut2", "cut"}, {"cut3", "cut"}},
         times(3, {{.type = SWAP,
                    .bone = "cut",
                    .attachment = "sunny plast",
                    .fade = "cut",
                    .endSound = TIGHT_23,
                    .sparkle = true}})},
        {"res/Props/HeatPad",
         "Action1",
         1.0f,
         BAG_04,
         "",
         {{"pimple1", "pimple"}, {"pimple2", "pimple"}, {"pimple3", "pimple"}},
         times(3, {{.type = SWAP, .bone = "pimple", .reachSound = BAG_10, .playAction = true, .sparkle = true}})},
        {"res/Props/Spray",
         "Action1",
         1.0f,
         METAL_02,
         WATER,
         {{"SprayRash1", "SprayRash"}},
         {{.type = RUB_OFF, .bone = "SprayRash", .sparkle = true}}},
        {"res/Props/Syrup",
         "Action1",
         1.0f,
         "res/Sounds/Tools/Book 02.mp3",
         "",
         {},
         {{.type = APPLY,
           .bone = "mouth",
           .reachSound = "res/Sounds/Tools/Food Drink 05.mp3",
           .playAction = true,
           .food = true}}},
        {"res/Props/Injection",
         "Action1",
         1.0f,
         METAL_01,
         "",
         {},
         {{.type = APPLY,
           .bone = "InjectionBone",
           .attachment = "Afraid",
           .reachSound = TIGHT_23,
           .playAction = true}}},
        {"res/Props/BloodExtraction",
         "Action1",
         1.0f,
         METAL_01,
         "",
         {},
         {{.type = APPLY,
           .bone = "InjectionBone",
           .attachment = "Afraid",
           .reachSound = TIGHT_23,
           .playAction = true}}},
        {"res/Props/thermometer",
         "Action1",
         1.0f,
         METAL_01,
         "",
         {},
         {{.type = APPLY, .bone = "mouth", .reachSound = TIGHT_23, .playAction = true}}},
        {"res/Props/TrapRemoval",
         "Action1",
         1.0f,
         BAG_04,
         "",
         {{"trap1", "trap"}},
         {{.type = SWAP, .bone = "trap", .reachSound = BAG_10, .sparkle = true}}},
        {"res/Props/LiceRemover",
         "Action3",
         1.0f,
         METAL_02,
         "",
         {{"lice1", "lice"}, {"lice2", "lice"}, {"lice3", "lice"}, {"lice4", "lice"}},
         times(4, {{.type = SWAP, .bone = "lice"},
                   {.type = PLATE, .bone = "lice", .attachment = "res/Props/plate3.png", .sparkle = true}})},
        {"res/Props/BP machine",
         "",
         1.0f,
         "res/Sounds/Tools/bpMachine.mp3",
         "",
         {},
         {{.type = TAP, .bone = "root", .attachment = "BP machine"}}},
        {"res/Props/Soap",
         "Action1",
         1.0f,
         BAG_04,
         "",
         {{"mud feet1", "mud feet"}, {"mud feet2", "mud feet"}},
         times(2, {{.type = SWAP, .bone = "mud feet", .reachSound = BAG_10, .sparkle = true}})},
        {"res/Props/ticks remover",
         "Action1",
         1.0f,
         METAL_01,
         ENGINE,
         {{"ticks1", "ticks"}, {"ticks2", "ticks"}, {"ticks3", "ticks"}},
         times(3, {{.type = SWAP, .bone = "ticks", .sparkle = true}})},
        {"res/Props/Spray",
         "Action1",
         1.0f,
         METAL_02,
         WATER,
         {{"insects1", "insects1"}, {"insects2", "insects2"}, {"insects3", "insects3"}},
         times(3, {{.type = RUB_OFF, .bone = "insects", .sparkle = true}})},
        {"res/Props/Brush1",
         "Action1",
         0.9f,
         METAL_03,
         "",
         {{"hair1", "hair2"}, {"hair2", "hair3"}, {"hair3", "hair1"}, {"hair4", "hair3"}, {"hair5", "hair2"}},
         times(5, {{.type = RUB_OFF, .bone = "hair", .endSound = TIGHT_23, .sparkle = true}})},
        {"res/Props/laser gun", "", 1.0f, METAL_05, "", {}, {{.type = GAME, .miniGame = 0}}},
        {"res/Props/laser gun", "", 1.0f, METAL_05, "", {}, {{.type = GAME, .miniGame = 1}}},
        {"res/Props/TeethLaser", "", 1.0f, METAL_05, "", {}, {{.type = GAME, .miniGame = 2}}},
        {"res/Props/EarBudsCotton", "", 1.0f, METAL_05, "", {}, {{.type = GAME, .miniGame = 3}}},
        {"res/Props/TeethDirtCleaner", "", 1.0f, METAL_05, "", {}, {{.type = GAME, .miniGame = 4}}},
        {"res/Props/TeethHoleRepare", "", 1.0f, METAL_05, "", {}, {{.type = GAME, .miniGame = 5}}},
        {"res/Props/Xray", "", 1.0f, METAL_05, "", {}, {{.type = PARTS}}},
    };
}

// The needle starts from the same three cut slots as the plasters and works on the same bone, but
// leaves "stitch" behind instead of "sunny plast".
std::vector<Tool> stitchesOnly() {
    return {{"res/Props/StitchNeedle",
             "Action1",
             1.0f,
             BAG_04,
             "",
             {{"cut1", "cut"}, {"cut2", "cut"}, {"cut3", "cut"}},
             times(3, {{.type = SWAP,
                        .bone = "cut",
                        .attachment = "stitch",
                        .fade = "cut",
                        .endSound = TIGHT_23,
                        .sparkle = true}})}};
}

// Builds eight foods that differ in name and sounds, then the tissue box, nine tools in all.
std::vector<Tool> kitchen() {
    // Each row is an array of one pair, so food[0].first is the prop name and food[0].second the
    // sound on reaching the mouth. The first row gives the file res/Props/Fries with Food Eat 01.
    const std::pair<std::string, std::string> foods[][1] = {
        {{"Fries", "res/Sounds/Tools/Food Eat 01.mp3"}},    {{"Apple", "res/Sounds/Tools/Food Eat 04.mp3"}},
        {{"Bread", "res/Sounds/Tools/Food Eat 02.mp3"}},    {{"Burger", "res/Sounds/Tools/Food Eat 03.mp3"}},
        {{"Egg", "res/Sounds/Tools/Food Eat 04.mp3"}},      {{"Food", "res/Sounds/Tools/Food Eat 05.mp3"}},
        {{"LegPiece", "res/Sounds/Tools/Food Eat 02.mp3"}}, {{"Water", "res/Sounds/Tools/Food Drink 05.mp3"}},
    };
    std::vector<Tool> tools;
    for (const auto& food : foods) {
        // The apple has its own pick-up sound; the other seven foods share one.
        const std::string pick = food[0].first == "Apple" ? "res/Sounds/Tools/Whoosh 07.mp3" : METAL_01;
        tools.push_back(
            {"res/Props/" + food[0].first,
             "Action1",
             1.0f,
             pick,
             "",
             {},
             {{.type = APPLY, .bone = "mouth", .reachSound = food[0].second, .playAction = true, .food = true}}});
    }
    // The tissue box must stay last, since the Kitchen test finds it with items.back().
    tools.push_back(
        {"res/Props/TissueBox", "Action1", 1.0f, METAL_01, "", {}, {{.type = RUB_OFF, .bone = "mouth prop"}}});
    return tools;
}

// Twelve toys share one script, a single tap on the root bone, and differ in file and pick-up
// sound.
std::vector<Tool> playground() {
    // Prop file and sound file are paired by hand because their names often differ: Piano plays
    // xylophone.mp3 and Toy plays doll.mp3.
    const char* const toys[][2] = {
        {"Helicopter", "helicopter"},
        {"EggWithSurprise", "eggSurprise"},
        {"Baloon", "balloons"},
        {"SkateBoard", "skateBoard"},
        {"Frisbe", "frisbee"},
        {"Drum", "drum"},
        {"Piano", "xylophone"},
        {"Fan", "fan"},
        {"FootBall", "football"},
        {"Robo", "robot"},
        {"Toy", "doll"},
        {"Turtle", "turtle"},
    };
    std::vector<Tool> tools;
    for (const auto& toy : toys) {
        tools.push_back({std::string("res/Props/") + toy[0],
                         "",
                         1.0f,
                         std::string("res/Sounds/Tools/") + toy[1] + ".mp3",
                         "",
                         {},
                         {{.type = TAP, .bone = "root"}}});
    }
    return tools;
}

// The six tools of the washing scene. Soap and shower belong together: eight steps rub the bubbles
// on while the dirt fades, and eight steps at rate 2.5 rub the same bubbles off again. The
// attachment lists are left out, so the pet's starting pictures aren't checked for this scene.
// Brush1 expects the same scale and script as in the hospital.
std::vector<Tool> toilet() {
    return {
        {"res/Props/air blower",
         "Action1",
         0.7f,
         METAL_01,
         ENGINE,
         {},
         times(4, {{.type = SWAP, .bone = "leaf", .sparkle = true}})},
        {"res/Props/Brush1",
         "Action1",
         0.9f,
         METAL_03,
         "",
         {},
         times(5, {{.type = RUB_OFF, .bone = "hair", .endSound = TIGHT_23, .sparkle = true}})},
        {"res/Props/Brush2",
         "Action1",
         0.8f,
         METAL_03,
         "",
         {},
         times(4, {{.type = RUB_OFF, .bone = "mud", .endSound = TIGHT_23, .sparkle = true}})},
        {"res/Props/Soap",
         "Action1",
         1.0f,
         BAG_04,
         "",
         {},
         times(8, {{.type = RUB_ON,
                    .bone = "bubbles on body",
                    .fade = "dirt",
                    .endSound = "res/Sounds/Tools/Bubbles.mp3"}})},
        {"res/Props/Shower",
         "Action1",
         1.0f,
         METAL_05,
         "res/Sounds/waterFlowLooped2.mp3",
         {},
         times(8, {{.type = RUB_OFF, .bone = "bubbles on body", .finish = "dropsOn", .rate = 2.5f}})},
        {"res/Props/Towel", "Action1", 1.0f, BAG_04, "", {}, times(5, {{.type = RUB_OFF, .bone = "drops"}})},
    };
}

// Gives the name of the picture a slot shows, or an empty string if the slot is missing or bare.
// Both cases then fail as a readable mismatch with the expected name instead of a crash.
std::string shownIn(stage::SkeletonAnimation* pet, const std::string& slot) {
    spine::Slot* s = pet->findSlot(slot);
    return s && s->attachment() ? s->attachment()->name() : std::string();
}

// Reads the tools back from a running scene, so the test covers the tables together with the code
// that turns them into panel items.
class SceneSetupTablesTest : public PlayFixture {
  protected:
    /// Builds a play scene of `kind` (level 1 of building 1, whose hospital treats `complaints`) and
    /// compares its panel, tool by tool, with `expected`.
    void expectScene(int kind, const std::vector<Tool>& expected, const std::string& complaints = "") {
        // This is a reference into the shared catalogue, so the change below is visible to the
        // scene being built.
        stage::ValueMap& level = GameData::getInstance()->catalogue["Building1"].asValueMap()["Level1"].asValueMap();
        // A copy of the old value, needed to undo the change to data that other tests also read.
        const stage::Value saved = level["Tools"];
        level["Tools"] = complaints;
        GameScene* scene = start(kind, 1);
        // Restored before the first ASSERT, which returns from this function on failure and would
        // otherwise leave the altered level behind. The scene has already been built from the
        // changed value by now.
        level["Tools"] = saved;
        ASSERT_NE(scene, nullptr);
        // The scale is compared below, and during the pop-in it wouldn't have its final value.
        stepSeconds(2); // the panel's pop-in of its first page is over
        const auto& tools = scene->panel->items;
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(tools.size(), expected.size());
        for (std::size_t t = 0; t < tools.size(); ++t) {
            const ActionProp* tool = tools[t];
            const Tool& want = expected[t];
            // Names the tool in any failure of this round; the inner trace adds the step number.
            SCOPED_TRACE(testing::Message() << "tool " << t << " " << want.file);
            EXPECT_EQ(tool->fileName, want.file);
            EXPECT_EQ(tool->dragAnimation, want.drag);
            EXPECT_TRUE(tool->useDragAnimation);
            EXPECT_FLOAT_EQ(tool->getScale(), want.scale);
            EXPECT_EQ(tool->pickSound, want.pick);
            EXPECT_EQ(tool->dropSound, "");
            EXPECT_EQ(tool->loopSound, want.loop);
            // Checks just the slots the table names. Another slot that changed on the pet goes
            // unnoticed here.
            for (const auto& [slot, attachment] : want.attachments)
                EXPECT_EQ(shownIn(scene->pet, slot), attachment) << slot;
            // Stops before the step loop if the lengths differ, as the loop indexes operations by
            // the length of the expected script.
            ASSERT_EQ(tool->operations.size(), want.script.size());
            for (std::size_t i = 0; i < want.script.size(); ++i) {
                const ActionOperation& op = tool->operations[i];
                const Step& s = want.script[i];
                SCOPED_TRACE(testing::Message() << "step " << i);
                EXPECT_EQ(op.type, s.type);
                EXPECT_EQ(op.boneName, s.bone);
                EXPECT_EQ(op.attachmentName, s.attachment);
                EXPECT_EQ(op.fadeSlotName, s.fade);
                EXPECT_EQ(op.finishAnimation, s.finish);
                EXPECT_EQ(op.endSound, s.endSound);
                EXPECT_EQ(op.reachSound, s.reachSound);
                // Compared for steps of any type, so those outside mini games must carry the
                // default 3.
                EXPECT_EQ(op.miniGameType, s.miniGame);
                EXPECT_EQ(op.playAction, s.playAction);
                EXPECT_EQ(op.isFood, s.food);
                EXPECT_EQ(op.sparkleOnEnd, s.sparkle);
                EXPECT_FLOAT_EQ(op.rate, s.rate);
            }
        }
    }
};

} // namespace

// Two scenes are needed because plasters and stitches can't appear in one list. The inner block
// ends the first trace, so a failure in the second scene isn't labelled with both.
TEST_F(SceneSetupTablesTest, Hospital) {
    {
        SCOPED_TRACE("every complaint but the stitches");
        // The letters aren't in panel order and L occurs twice, yet 23 tools are expected: the
        // panel sorts by its own alphabet and drops repeats.
        expectScene(GameScene::SCENE_HOSPITAL, hospitalWithoutStitches(), "ETSHRPILBAQDFGJKLm1m2m3m4m5m6X");
    }
    SCOPED_TRACE("the stitches");
    expectScene(GameScene::SCENE_HOSPITAL, stitchesOnly(), "C");
}

// After the common comparison, checks two things the Tool record has no field for: the name of the
// tissue box and that it starts switched off.
TEST_F(SceneSetupTablesTest, Kitchen) {
    expectScene(GameScene::SCENE_KITCHEN, kitchen());
    const ActionProp* tissue = runningGameScene()->panel->items.back();
    EXPECT_EQ(tissue->getName(), "tissue");
    EXPECT_FALSE(tissue->enabled);
}

TEST_F(SceneSetupTablesTest, Playground) { expectScene(GameScene::SCENE_PLAYGROUND, playground()); }

TEST_F(SceneSetupTablesTest, Toilet) { expectScene(GameScene::SCENE_TOILET, toilet()); }
