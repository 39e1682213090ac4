/*
 * Describes the tools of the four play places as plain records and creates no nodes. A record
 * names the tool's file, its sounds, what the pet shows beforehand and the steps the tool carries
 * out; the scene setup turns these into live tools. The hospital table is built once and kept, and
 * `hospitalTools` copies the requested rows from it in table order. The kitchen, playground and
 * toilet lists are built anew on each call and do not depend on the level. Background names are
 * derived from the kind of place and the level.
 */
#include "game/scene/SetupSceneData.h"

#include "engine/base/Log.h"

// Steps name only the fields that differ from a fresh record; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
using Step = SetupSceneData::Step;
using Tool = SetupSceneData::Tool;
using Steps = std::vector<Step>;

constexpr const char* METAL_01 = "res/Sounds/Tools/Metal Tools 01.mp3";
constexpr const char* METAL_02 = "res/Sounds/Tools/Metal Tools 02.mp3";
constexpr const char* METAL_03 = "res/Sounds/Tools/Metal Tools 03.mp3";
constexpr const char* METAL_05 = "res/Sounds/Tools/Metal Tools 05.mp3";
constexpr const char* BAG_04 = "res/Sounds/Tools/Bag 04.mp3";
constexpr const char* BAG_10 = "res/Sounds/Tools/Bag 10.mp3";
constexpr const char* TIGHT_08 = "res/Sounds/Tools/UI Tight 08.mp3";
constexpr const char* TIGHT_23 = "res/Sounds/Tools/UI Tight 23.mp3";
constexpr const char* WATER_LOOP = "res/Sounds/Tools/waterFlowLooped.mp3";
constexpr const char* ENGINE_LOOP = "res/Sounds/Tools/Engine 7 Loop.mp3";

/// `group` n times over, in order.
Steps times(int n, const Steps& group) {
    Steps out;
    // Whole groups are appended, so paired steps stay together: two steps taken three times run 1
    // 2 1 2 1 2. An `n` of 0 gives an empty script.
    for (int i = 0; i < n; ++i) out.insert(out.end(), group.begin(), group.end());
    return out;
}

/// Slots base+"1" … base+n all showing `attachment`.
std::vector<std::pair<std::string, std::string>> numbered(const std::string& base, int n,
                                                          const std::string& attachment) {
    std::vector<std::pair<std::string, std::string>> out;
    // Counts from 1: base "cut" with `n` 3 gives cut1, cut2 and cut3, each paired with the same
    // attachment.
    for (int i = 1; i <= n; ++i) out.emplace_back(base + std::to_string(i), attachment);
    return out;
}

// Fills the fields that the records share. Scale, loop sound, name, setup attachments and the
// disabled start keep their defaults unless the caller assigns them on the returned record. That
// has to happen before `push_back`, which stores a copy.
Tool tool(const char* code, const char* file, const char* drag, const char* pick, Steps script) {
    Tool t;
    t.code = code;
    t.file = file;
    t.dragAnimation = drag;
    t.pickSound = pick;
    t.script = std::move(script);
    return t;
}

// Builds a tool with no drag animation and a single MINI_GAME step; `kind` travels in that step to
// the live tool.
Tool miniGameTool(const char* code, const char* file, int32_t kind) {
    return tool(code, file, "", METAL_05, {Step{.type = ActionOperation::MINI_GAME, .miniGameType = kind}});
}

// Row order is play order: `hospitalTools` keeps it, and a hospital level switches its tools on
// one after another. Codes are searched for as substrings of the level's string, so a new code
// must not occur inside another; "1", for example, would also match "m1".
std::vector<Tool> makeHospitalTable() {
    std::vector<Tool> table;

    // Each of the three rounds is a swap followed by a plate step, six steps in all. The steps
    // give the bare name "Thorn", while the slots dressed beforehand are Thorn1 to Thorn3. Keep
    // the round count and the slot count equal when changing either.
    Tool e = tool("E", "res/Props/EPTool", "Action3", METAL_02,
                  times(3, {Step{.type = ActionOperation::SWAP_ATTACHMENT, .boneName = "Thorn"},
                            Step{.type = ActionOperation::PUT_ON_PLATE,
                                 .boneName = "Thorn",
                                 .attachmentName = "res/Props/plate2.png",
                                 .sparkleOnEnd = true}}));
    e.setupAttachments = numbered("Thorn", 3, "Thorn");
    table.push_back(e);

    Tool t = tool("T", "res/Props/Tube", "Action1", METAL_01,
                  times(3, {Step{.type = ActionOperation::SWAP_ATTACHMENT,
                                 .boneName = "rash",
                                 .attachmentName = "tubeComplete",
                                 .fadeSlotName = "rash",
                                 .endSound = TIGHT_08,
                                 .sparkleOnEnd = true}}));
    t.setupAttachments = numbered("rash", 3, "rash");
    table.push_back(t);

    Tool s = tool("S", "res/Props/sunny plast", "Action1", BAG_04,
                  times(3, {Step{.type = ActionOperation::SWAP_ATTACHMENT,
                                 .boneName = "cut",
                                 .attachmentName = "sunny plast",
                                 .fadeSlotName = "cut",
                                 .endSound = TIGHT_23,
                                 .sparkleOnEnd = true}}));
    s.setupAttachments = numbered("cut", 3, "cut");
    table.push_back(s);

    Tool h = tool("H", "res/Props/HeatPad", "Action1", BAG_04,
                  times(3, {Step{.type = ActionOperation::SWAP_ATTACHMENT,
                                 .boneName = "pimple",
                                 .reachSound = BAG_10,
                                 .playAction = true,
                                 .sparkleOnEnd = true}}));
    h.setupAttachments = numbered("pimple", 3, "pimple");
    table.push_back(h);

    // There is one spot to treat, so one step and one numbered slot are enough.
    Tool r = tool("R", "res/Props/Spray", "Action1", METAL_02,
                  {Step{.type = ActionOperation::RUB_OFF, .boneName = "SprayRash", .sparkleOnEnd = true}});
    r.loopSound = WATER_LOOP;
    r.setupAttachments = {{"SprayRash1", "SprayRash"}};
    table.push_back(r);

    // The only hospital row whose step is marked as food; it targets the mouth bone, as the
    // kitchen foods do.
    table.push_back(tool("P", "res/Props/Syrup", "Action1", "res/Sounds/Tools/Book 02.mp3",
                         {Step{.type = ActionOperation::APPLY_TO_BONE,
                               .boneName = "mouth",
                               .reachSound = "res/Sounds/Tools/Food Drink 05.mp3",
                               .playAction = true,
                               .isFood = true}}));
    table.push_back(tool("I", "res/Props/Injection", "Action1", METAL_01,
                         {Step{.type = ActionOperation::APPLY_TO_BONE,
                               .boneName = "InjectionBone",
                               .attachmentName = "Afraid",
                               .reachSound = TIGHT_23,
                               .playAction = true}}));

    // Works on the same slots, cut1 to cut3, as row S. The two would treat the same cuts, so
    // `hospitalTools` drops this row when S is requested too.
    Tool c = tool("C", "res/Props/StitchNeedle", "Action1", BAG_04,
                  times(3, {Step{.type = ActionOperation::SWAP_ATTACHMENT,
                                 .boneName = "cut",
                                 .attachmentName = "stitch",
                                 .fadeSlotName = "cut",
                                 .endSound = TIGHT_23,
                                 .sparkleOnEnd = true}}));
    c.setupAttachments = numbered("cut", 3, "cut");
    table.push_back(c);

    table.push_back(tool("B", "res/Props/BloodExtraction", "Action1", METAL_01,
                         {Step{.type = ActionOperation::APPLY_TO_BONE,
                               .boneName = "InjectionBone",
                               .attachmentName = "Afraid",
                               .reachSound = TIGHT_23,
                               .playAction = true}}));
    table.push_back(tool(
        "A", "res/Props/thermometer", "Action1", METAL_01,
        {Step{
            .type = ActionOperation::APPLY_TO_BONE, .boneName = "mouth", .reachSound = TIGHT_23, .playAction = true}}));

    Tool q = tool(
        "Q", "res/Props/TrapRemoval", "Action1", BAG_04,
        {Step{
            .type = ActionOperation::SWAP_ATTACHMENT, .boneName = "trap", .reachSound = BAG_10, .sparkleOnEnd = true}});
    q.setupAttachments = {{"trap1", "trap"}};
    table.push_back(q);

    // Follows the pattern of row E with four rounds instead of three: eight steps for the slots
    // lice1 to lice4.
    Tool d = tool("D", "res/Props/LiceRemover", "Action3", METAL_02,
                  times(4, {Step{.type = ActionOperation::SWAP_ATTACHMENT, .boneName = "lice"},
                            Step{.type = ActionOperation::PUT_ON_PLATE,
                                 .boneName = "lice",
                                 .attachmentName = "res/Props/plate3.png",
                                 .sparkleOnEnd = true}}));
    d.setupAttachments = numbered("lice", 4, "lice");
    table.push_back(d);

    // Has an empty drag animation and one tap step on the root bone, like the playground toys, and
    // puts nothing on the pet beforehand.
    table.push_back(
        tool("F", "res/Props/BP machine", "", "res/Sounds/Tools/bpMachine.mp3",
             {Step{.type = ActionOperation::TAP_PLAY, .boneName = "root", .attachmentName = "BP machine"}}));

    Tool g = tool("G", "res/Props/Soap", "Action1", BAG_04,
                  times(2, {Step{.type = ActionOperation::SWAP_ATTACHMENT,
                                 .boneName = "mud feet",
                                 .reachSound = BAG_10,
                                 .sparkleOnEnd = true}}));
    g.setupAttachments = numbered("mud feet", 2, "mud feet");
    table.push_back(g);

    Tool j = tool(
        "J", "res/Props/ticks remover", "Action1", METAL_01,
        times(3, {Step{.type = ActionOperation::SWAP_ATTACHMENT, .boneName = "ticks", .sparkleOnEnd = true}}));
    j.loopSound = ENGINE_LOOP;
    j.setupAttachments = numbered("ticks", 3, "ticks");
    table.push_back(j);

    // Uses the same file as row R, so the code, not the file, tells the two apart.
    Tool k = tool("K", "res/Props/Spray", "Action1", METAL_02,
                  times(3, {Step{.type = ActionOperation::RUB_OFF, .boneName = "insects", .sparkleOnEnd = true}}));
    k.loopSound = WATER_LOOP;
    // Written out because each slot shows its own attachment, while `numbered` gives all slots the
    // same one.
    k.setupAttachments = {{"insects1", "insects1"}, {"insects2", "insects2"}, {"insects3", "insects3"}};
    table.push_back(k);

    Tool l = tool(
        "L", "res/Props/Brush1", "Action1", METAL_03,
        times(
            5,
            {Step{.type = ActionOperation::RUB_OFF, .boneName = "hair", .endSound = TIGHT_23, .sparkleOnEnd = true}}));
    l.scale = 0.9f;
    // Five slots share three pictures in a mixed order, so slot and attachment numbers differ on
    // purpose: hair1 shows "hair2" and hair3 shows "hair1". The five slots match the five rub
    // steps above.
    l.setupAttachments = {
        {"hair1", "hair2"}, {"hair2", "hair3"}, {"hair3", "hair1"}, {"hair4", "hair3"}, {"hair5", "hair2"}};
    table.push_back(l);

    // The game number is one less than the digit in the code, from m1 with 0 to m6 with 5. The
    // first two rows share a file and differ only in code and game.
    table.push_back(miniGameTool("m1", "res/Props/laser gun", 0));
    table.push_back(miniGameTool("m2", "res/Props/laser gun", 1));
    table.push_back(miniGameTool("m3", "res/Props/TeethLaser", 2));
    table.push_back(miniGameTool("m4", "res/Props/EarBudsCotton", 3));
    table.push_back(miniGameTool("m5", "res/Props/TeethDirtCleaner", 4));
    table.push_back(miniGameTool("m6", "res/Props/TeethHoleRepare", 5));
    table.push_back(tool("X", "res/Props/Xray", "", METAL_05, {Step{.type = ActionOperation::PARTS_GAME}}));
    return table;
}

const std::vector<Tool>& hospitalTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const std::vector<Tool> table = makeHospitalTable();
    return table;
}
} // namespace

// Selects 21 tools: its 22 distinct codes less C, which gives way to S. L stands in it twice but
// yields one tool, because rows are looked up in the string and not the other way round. Codes m5
// and m6 are absent, so those games appear only when a level asks for them.
const char* SetupSceneData::DEFAULT_TOOLS = "ETSHRPILCBAQDFGJKLm1m2m3m4X";

const std::vector<std::string>& SetupSceneData::complaintAlphabet() {
    // Collected from the table itself, so a new row adds its code without a second list to
    // maintain. Entries are strings because the mini-game codes have two characters.
    static const std::vector<std::string> alphabet = [] {
        std::vector<std::string> codes;
        for (const Tool& t : hospitalTable()) codes.push_back(t.code);
        return codes;
    }();
    return alphabet;
}

std::vector<SetupSceneData::Tool> SetupSceneData::hospitalTools(const std::string& toolsString) {
    // The default set replaces only an empty string. A string that holds none of the known codes
    // gives an empty list.
    const std::string codes = toolsString.empty() ? std::string(DEFAULT_TOOLS) : toolsString;
    // A plain, case-sensitive substring search, so the order of codes in the string, repeats and
    // unknown letters have no effect. "m2CS" gives S and then m2: table order decides, and C gives
    // way to S.
    auto asked = [&codes](const std::string& code) { return codes.find(code) != std::string::npos; };
    std::vector<Tool> tools;
    for (const Tool& t : hospitalTable()) {
        if (!asked(t.code)) continue;
        // C is left out only when S is requested as well; on its own it passes.
        if (t.code == "C" && asked("S")) {
            stage::log("SetupScene: stitches (C) left out, the plasters (S) already cover the cuts");
            continue;
        }
        tools.push_back(t);
    }
    return tools;
}

std::vector<SetupSceneData::Tool> SetupSceneData::kitchenTools() {
    // Each row holds the file, the sound on picking the food up and the sound when it reaches the
    // mouth.
    static const char* const foods[][3] = {
        {"res/Props/Fries", METAL_01, "res/Sounds/Tools/Food Eat 01.mp3"},
        {"res/Props/Apple", "res/Sounds/Tools/Whoosh 07.mp3", "res/Sounds/Tools/Food Eat 04.mp3"},
        {"res/Props/Bread", METAL_01, "res/Sounds/Tools/Food Eat 02.mp3"},
        {"res/Props/Burger", METAL_01, "res/Sounds/Tools/Food Eat 03.mp3"},
        {"res/Props/Egg", METAL_01, "res/Sounds/Tools/Food Eat 04.mp3"},
        {"res/Props/Food", METAL_01, "res/Sounds/Tools/Food Eat 05.mp3"},
        {"res/Props/LegPiece", METAL_01, "res/Sounds/Tools/Food Eat 02.mp3"},
        {"res/Props/Water", METAL_01, "res/Sounds/Tools/Food Drink 05.mp3"},
    };
    std::vector<Tool> tools;
    for (const auto& food : foods) {
        // The name is left unset on purpose: an unnamed tool counts as food when the pet asks for
        // something to eat.
        tools.push_back(tool("", food[0], "Action1", food[1],
                             {Step{.type = ActionOperation::APPLY_TO_BONE,
                                   .boneName = "mouth",
                                   .reachSound = food[2],
                                   .playAction = true,
                                   .isFood = true}}));
    }
    Tool tissue = tool("", "res/Props/TissueBox", "Action1", METAL_01,
                       {Step{.type = ActionOperation::RUB_OFF, .boneName = "mouth prop"}});
    // The name keeps the tissue out of the food draw and lets `enableNamedTools` find it. It
    // starts disabled and waits for that call.
    tissue.name = "tissue";
    tissue.startsDisabled = true;
    // Nine records in all, which the panel spreads over three pages. The scene setup takes one off
    // this count to get the number of foods, so another tool that is not food would need that sum
    // changed.
    tools.push_back(tissue);
    return tools;
}

std::vector<SetupSceneData::Tool> SetupSceneData::playgroundTools() {
    // Each row holds the file and the sound on picking the toy up. Twelve toys fill four pages of
    // three.
    static const char* const toys[][2] = {
        {"res/Props/Helicopter", "res/Sounds/Tools/helicopter.mp3"},
        {"res/Props/EggWithSurprise", "res/Sounds/Tools/eggSurprise.mp3"},
        {"res/Props/Baloon", "res/Sounds/Tools/balloons.mp3"},
        {"res/Props/SkateBoard", "res/Sounds/Tools/skateBoard.mp3"},
        {"res/Props/Frisbe", "res/Sounds/Tools/frisbee.mp3"},
        {"res/Props/Drum", "res/Sounds/Tools/drum.mp3"},
        {"res/Props/Piano", "res/Sounds/Tools/xylophone.mp3"},
        {"res/Props/Fan", "res/Sounds/Tools/fan.mp3"},
        {"res/Props/FootBall", "res/Sounds/Tools/football.mp3"},
        {"res/Props/Robo", "res/Sounds/Tools/robot.mp3"},
        {"res/Props/Toy", "res/Sounds/Tools/doll.mp3"},
        {"res/Props/Turtle", "res/Sounds/Tools/turtle.mp3"},
    };
    std::vector<Tool> tools;
    // Toys carry a single tap step and an empty drag animation. The scene setup sets no activation
    // order for the playground, so they are not tied to the order of this list.
    for (const auto& toy : toys)
        tools.push_back(tool("", toy[0], "", toy[1], {Step{.type = ActionOperation::TAP_PLAY, .boneName = "root"}}));
    return tools;
}

// List order is play order here too, since the toilet switches its tools on one at a time. None of
// these records dresses the pet beforehand.
std::vector<SetupSceneData::Tool> SetupSceneData::toiletTools() {
    std::vector<Tool> tools;
    Tool blower = tool(
        "", "res/Props/air blower", "Action1", METAL_01,
        times(4, {Step{.type = ActionOperation::SWAP_ATTACHMENT, .boneName = "leaf", .sparkleOnEnd = true}}));
    blower.scale = 0.7f;
    blower.loopSound = ENGINE_LOOP;
    tools.push_back(blower);

    Tool brush = tool(
        "", "res/Props/Brush1", "Action1", METAL_03,
        times(
            5,
            {Step{.type = ActionOperation::RUB_OFF, .boneName = "hair", .endSound = TIGHT_23, .sparkleOnEnd = true}}));
    brush.scale = 0.9f;
    tools.push_back(brush);

    Tool mudBrush = tool(
        "", "res/Props/Brush2", "Action1", METAL_03,
        times(4,
              {Step{.type = ActionOperation::RUB_OFF, .boneName = "mud", .endSound = TIGHT_23, .sparkleOnEnd = true}}));
    mudBrush.scale = 0.8f;
    tools.push_back(mudBrush);

    // Eight RUB_ON steps on "bubbles on body", with "dirt" as the slot to fade. The shower below
    // has eight RUB_OFF steps on the same name, so the two counts belong together and the soap has
    // to come first.
    tools.push_back(tool("", "res/Props/Soap", "Action1", BAG_04,
                         times(8, {Step{.type = ActionOperation::RUB_ON,
                                        .boneName = "bubbles on body",
                                        .fadeSlotName = "dirt",
                                        .endSound = "res/Sounds/Tools/Bubbles.mp3"}})));

    // The only tool here whose steps set a finish animation and a rate of their own.
    Tool shower = tool("", "res/Props/Shower", "Action1", METAL_05,
                       times(8, {Step{.type = ActionOperation::RUB_OFF,
                                      .boneName = "bubbles on body",
                                      .finishAnimation = "dropsOn",
                                      .rate = 2.5f}}));
    shower.loopSound = "res/Sounds/waterFlowLooped2.mp3";
    tools.push_back(shower);

    // Its steps rub off "drops", so it stands after the shower, whose steps name "dropsOn" as
    // their finish animation.
    tools.push_back(tool("", "res/Props/Towel", "Action1", BAG_04,
                         times(5, {Step{.type = ActionOperation::RUB_OFF, .boneName = "drops"}})));
    return tools;
}

std::string SetupSceneData::backgroundFile(int32_t kind, int32_t level) {
    // Indexed by `kind`, so the order must follow the scene kinds: hospital is 0 and toilet is 3.
    static const char* const stems[] = {"res/Backgrounds/hospital", "res/Backgrounds/Kitchen",
                                        "res/Backgrounds/Playing ground", "res/Backgrounds/Toilet"};
    // Guards the array access; an unknown kind gets an empty name.
    if (kind < 0 || kind > 3) return {};
    // Five pictures per place repeat in turn: level 0 gives 1, level 4 gives 5 and level 5 gives 1
    // again. Kind 1 at level 7 is "res/Backgrounds/Kitchen3.png". Levels count from 0 upwards,
    // since a negative one would fall outside 1 to 5.
    return std::string(stems[kind]) + std::to_string(level % 5 + 1) + ".png";
}
