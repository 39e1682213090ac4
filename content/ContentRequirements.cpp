/*
 * Builds the table of what a content pack must hold and answers lookups in it. On first use,
 * build() turns the name arrays and number ranges into full pack paths, expands the numbered spots
 * into bones, slots and attachments, and adds the other skeletons and the catalogue layout.
 * contentRequirements() keeps that result for the whole run, and findSkeleton() searches it.
 * numbered() and spotAttachment() form the numbered names, so a change in either one changes names
 * throughout the table.
 */
#include "content/ContentRequirements.h"

namespace content {
namespace {

// Entries carry neither the root folder nor the extension: "Tools/Bag 04" becomes
// "res/Sounds/Tools/Bag 04.mp3" in build().
const char* const kSounds[] = {
    "Casual Game Music 01",
    "Casual Game Music 18",
    "Magic Chimes 05",
    "Magic Chimes 10",
    "Whoosh 07",
    "You Win (3)",
    "assemblePickup",
    "buttonClick",
    "waterFlowLooped",
    "waterFlowLooped2",
    "BrushLoop",
    "Tools/Bag 04",
    "Tools/Bag 10",
    "Tools/Book 02",
    "Tools/Bubbles",
    "Tools/Engine 7 Loop",
    "Tools/Food Drink 05",
    "Tools/Food Eat 01",
    "Tools/Food Eat 02",
    "Tools/Food Eat 03",
    "Tools/Food Eat 04",
    "Tools/Food Eat 05",
    "Tools/Metal Tools 01",
    "Tools/Metal Tools 02",
    "Tools/Metal Tools 03",
    "Tools/Metal Tools 05",
    "Tools/Punch 7",
    "Tools/UI Tight 08",
    "Tools/UI Tight 23",
    "Tools/Weapon 16 Loop (Laser)",
    "Tools/Whoosh 07",
    "Tools/balloons",
    "Tools/bpMachine",
    "Tools/doll",
    "Tools/drum",
    "Tools/eggSurprise",
    "Tools/fan",
    "Tools/football",
    "Tools/frisbee",
    "Tools/helicopter",
    "Tools/robot",
    "Tools/skateBoard",
    "Tools/toothBrush",
    "Tools/turtle",
    "Tools/waterFlowLooped",
    "Tools/xylophone",
};

// Unlike the sounds, these paths are used exactly as written, with folder and extension. Pictures
// that come in numbered runs are left to the loops in build().
const char* const kPictures[] = {
    "res/Backgrounds/FoodPopUp.png",
    "res/Backgrounds/Left.png",
    "res/Backgrounds/LeftPressed.png",
    "res/Backgrounds/Right.png",
    "res/Backgrounds/RightPressed.png",
    "res/Backgrounds/levelButtonBase.png",
    "res/Backgrounds/levelButtonTop.png",
    "res/MiniGames/Ear repair.png",
    "res/MiniGames/Feet clean.png",
    "res/MiniGames/Teeth repair.png",
    "res/MiniGames/W3_EPPopup.png",
    "res/MiniGames/W3_MPPopup.png",
    "res/MiniGames/W3_MPPopup1.png",
    "res/MiniGames/board.png",
    "res/MiniGames/xrayPanel.png",
    "res/Pets/shadow.png",
    "res/Props/plate.png",
    "res/Props/plate2.png",
    "res/Props/plate3.png",
    "res/SelectBuilding/b1.png",
    "res/SelectBuilding/b2.png",
    "res/SelectBuilding/bg.png",
    "res/Star/star.png",
    "res/Star/starBg.png",
    "res/Star/starMiddle.png",
    "res/UI/Home.png",
    "res/UI/HomePressed.png",
    "res/UI/Pause.png",
    "res/UI/PausePressed.png",
    "res/UI/Resume.png",
    "res/UI/ResumePressed.png",
    "res/UI/musicNoBg.png",
    "res/UI/soundNoBg.png",
    "res/UI/oneTapNoBg.png",
    "res/UI/calmNoBg.png",
    "res/UI/toggleOff.png",
    "res/UI/options.png",
    "res/UI/optionsPressed.png",
    "res/UI/optionsBg.png",
    "res/UI/pause panel.png",
    "res/UI/playButton1.png",
    "res/UI/playButton2.png",
    "res/UI/side panel.png",
    "res/UI/white.png",
    "images/btn_basic.png",
    "images/btn_basic_pressed.png",
    "images/btn_basic_blue.png",
    "images/btn_basic_blue_pressed.png",
};

// Each stem gets the numbers 1 to 5 and ".png", as in "res/Backgrounds/Kitchen3.png", so four
// stems demand twenty files.
const char* const kBackgroundStems[] = {"res/Backgrounds/hospital", "res/Backgrounds/Kitchen",
                                        "res/Backgrounds/Playing ground", "res/Backgrounds/Toilet"};

// Tools that work with a tip on the pet (or on a mini-game board) need "targetBone"; tap-only ones do not.
const char* const kTipTools[] = {
    "EPTool",
    "Tube",
    "sunny plast",
    "HeatPad",
    "Spray",
    "Syrup",
    "Injection",
    "StitchNeedle",
    "BloodExtraction",
    "thermometer",
    "TrapRemoval",
    "LiceRemover",
    "Soap",
    "ticks remover",
    "Brush1",
    "Brush2",
    "laser gun",
    "TeethLaser",
    "EarBudsCotton",
    "TeethDirtCleaner",
    "TeethHoleRepare",
    "Fries",
    "Apple",
    "Bread",
    "Burger",
    "Egg",
    "Food",
    "LegPiece",
    "Water",
    "TissueBox",
    "air blower",
    "Shower",
    "Towel",
    "seezer",
    "TeethSpray",
    "TeethWaterCleaner",
};
// A name belongs in one of the two arrays only. Both lead to the same folder, so a name in both
// would give two entries with one path, and findSkeleton() would return the one with "targetBone",
// which is added first.
const char* const kTapTools[] = {
    "BP machine", "Xray",  "Helicopter", "EggWithSurprise", "Baloon", "SkateBoard", "Frisbe",
    "Drum",       "Piano", "Fan",        "FootBall",        "Robo",   "Toy",        "Turtle",
};

// Shared by tip and tap tools alike: a name added here is at once demanded of every prop skeleton
// in both arrays.
std::vector<std::string> propAnimations() { return {"IdleActive", "IdleDisable", "Action1", "Action2", "Action3"}; }

// Appends to the lists in `s` and keeps what is there. For {"cut", 3, {"cut"}, {"sunny plast",
// "stitch"}} it adds bones and slots cut1 to cut3, and in each of those slots demands "cut", which
// must hold the base, and "sunny plast" and "stitch", which must not.
void addSpots(SkeletonRequirement& s, const std::vector<NumberedSpot>& spots) {
    for (const NumberedSpot& spot : spots) {
        for (int i = 1; i <= spot.count; ++i) {
            const std::string name = numbered(spot.base, i);
            s.bones.push_back(name);
            s.slots.push_back(name);
            // A plain key such as "rash" is demanded unchanged in every slot of the run, while
            // "insects%d" becomes "insects3" in slot insects3.
            for (const std::string& key : spot.attachments)
                s.attachments.push_back({name, spotAttachment(key, i), SlotAttachment::Name::HoldsBase, spot.base});
            // Treatment keys are taken literally: a "%d" in one would not be expanded.
            for (const std::string& key : spot.treatments)
                s.attachments.push_back({name, key, SlotAttachment::Name::LacksBase, spot.base});
        }
    }
}

// Skeletons are copied into the table by push_back, so their lists must be complete before that
// call. The spot lists must likewise be filled before addSpots() reads them.
ContentRequirements build() {
    ContentRequirements r;
    for (const char* s : kSounds) r.files.push_back(std::string("res/Sounds/") + s + ".mp3");
    for (const char* p : kPictures) r.files.push_back(p);
    for (const char* stem : kBackgroundStems)
        for (int i = 1; i <= 5; ++i) r.files.push_back(numbered(stem, i) + ".png");
    // Two separate picture families share this loop only because both run from 1 to 4.
    for (int k = 1; k <= 4; ++k) {
        r.files.push_back(numbered("res/MiniGames/W3_MPGerms", k) + ".png");
        r.files.push_back(numbered("res/MiniGames/Wax", k) + ".png");
    }
    for (int k = 1; k <= 7; ++k) r.files.push_back(numbered("res/MiniGames/bone", k) + ".png");
    r.files.push_back("res/particles/Sparkle.plist");
    r.files.push_back("res/particles/FullScreenSparkle.plist");
    r.files.push_back("res/shader/SpriteShine.vsh");
    r.files.push_back("res/shader/SpriteShine.fsh");
    r.files.push_back("fonts/Dimbo Regular.ttf");
    r.files.push_back("fonts/mplus-1p-bold.ttf");

    // Numbered spots the treatment scripts reach: as many numbers as each script's steps.
    r.petSpots = {
        {"Thorn", 3, {"Thorn"}},
        {"rash", 3, {"rash"}, {"tubeComplete"}},
        {"cut", 3, {"cut"}, {"sunny plast", "stitch"}},
        {"pimple", 3, {"pimple"}},
        {"SprayRash", 1, {"SprayRash"}},
        {"mouth", 1, {}},
        {"InjectionBone", 1, {}},
        {"trap", 1, {"trap"}},
        {"lice", 4, {"lice"}},
        {"mud feet", 2, {"mud feet"}},
        {"ticks", 3, {"ticks"}},
        {"insects", 3, {"insects%d"}},
        {"hair", 5, {"hair1", "hair2", "hair3"}},
        {"leaf", 4, {"leaf"}},
        {"mud", 4, {"mud"}},
        {"dirt", 3, {"dirt"}},
        {"bubbles on body", 8, {"bubbles on body"}},
        {"drops", 5, {"drops"}},
        {"mouth prop", 1, {"mouth prop"}},
        {"dust", 2, {"dust"}},
        {"hairs", 2, {"hairs"}},
        {"pimples", 2, {"pimples"}},
    };
    r.mouthSpots = {
        {"badBreath", 1, {"badBreath"}}, {"throat", 2, {"throat"}},   {"dirtyPatch", 6, {"dirtyPatch"}},
        {"hole", 4, {"hole"}},           {"pimples", 2, {"pimples"}},
    };

    SkeletonRequirement pet;
    pet.path = "res/Pets/Pets";
    pet.animations = {"Happy",         "Eating",      "HappyJump",   "dance",         "dance3",        "MouthClean",
                      "Upset",         "Afraid",      "BP machine",  "hospitalPose1", "hospitalPose2", "hospitalPose3",
                      "hospitalPose4", "setuppose05", "setuppose06", "setuppose07",   "dropsOn"};
    // The pet is the only skeleton in the table with this set; the others pass false or keep the
    // default.
    pet.eventsAreSounds = true;
    addSpots(pet, r.petSpots);
    r.skeletons.push_back(pet);

    SkeletonRequirement mouth;
    mouth.path = "res/Pets/teethRepair";
    mouth.animations = {"animation"};
    addSpots(mouth, r.mouthSpots);
    r.skeletons.push_back(mouth);

    // The values follow the field order of SkeletonRequirement: path, bones, slots, skins,
    // animations, attachments, eventsAreSounds. A field inserted in the middle of the struct would
    // shift them here and in the lists below.
    for (const char* t : kTipTools)
        r.skeletons.push_back(
            {std::string("res/Props/") + t, {"root", "mainBone", "targetBone"}, {}, {}, propAnimations(), {}, false});
    for (const char* t : kTapTools)
        r.skeletons.push_back(
            {std::string("res/Props/") + t, {"root", "mainBone"}, {}, {}, propAnimations(), {}, false});

    r.skeletons.push_back({"res/UI/tutorial_arrow", {}, {}, {}, {"button", "arrow", "pointStop"}, {}, false});
    r.skeletons.push_back({"res/Backgrounds/Title", {}, {}, {}, {"animation", "idle"}, {}, false});
    // Two maps with fifteen "button" and fifteen "Pet" bones each. These numbers equal the
    // defaults of `buildings` and `levelsPerBuilding` in CatalogueRequirement but are not read
    // from them, so change both places together.
    for (int b = 1; b <= 2; ++b) {
        SkeletonRequirement map;
        map.path = numbered("res/Backgrounds/LevelSelectBg", b);
        for (int n = 1; n <= 15; ++n) map.bones.push_back(numbered("button", n));
        for (int n = 1; n <= 15; ++n) map.bones.push_back(numbered("Pet", n));
        map.animations = {"CloudAnimation"};
        r.skeletons.push_back(map);
    }

    // A reference into `r`, so the assignments below fill the table itself. The two counts keep
    // their defaults, which makes 2 x 15 = 30 levels.
    CatalogueRequirement& c = r.catalogue;
    c.path = "res/GameData.plist";
    c.levelKeys = {"Pet", "Tools", "HappySound", "Vehicle"};
    c.complaintCodes = {"E", "T", "S", "H", "R", "P",  "I",  "C",  "B",  "A",  "Q",  "D",
                        "F", "G", "J", "K", "L", "m1", "m2", "m3", "m4", "m5", "m6", "X"};
    // Codes are joined without a separator and the "m" codes take two characters, so the string
    // cannot be split one character at a time. It leaves out m5 and m6, which the list above does
    // contain.
    c.defaultTools = "ETSHRPILCBAQDFGJKLm1m2m3m4X";
    // Spelled exactly like pet.path above, so that findSkeleton() can lead from here to the pet's
    // entry.
    c.petSkeleton = "res/Pets/Pets";
    // The folders keep their trailing slash, so a name can be appended directly.
    c.happySoundFolder = "res/Sounds/AnimalSounds/";
    c.vehicleFolder = "res/Animations/";
    return r;
}

} // namespace

const ContentRequirements& contentRequirements() {
    // A local static is initialised once, even when threads race to the first call. The table is
    // const from then on, so references and pointers into it stay valid.
    static const ContentRequirements table = build();
    return table;
}

// Numbers are not padded and no separator is added: "button" and 10 give "button10", "mud feet"
// and 2 give "mud feet2".
std::string numbered(const std::string& base, int n) { return base + std::to_string(n); }

std::string spotAttachment(const std::string& key, int n) {
    const std::size_t at = key.find("%d");
    if (at == std::string::npos) return key;
    // Replaces the first "%d" only. For "insects%d" and 3, `at` is 7, so the tail starts at 9, the
    // string's length; substr allows that and returns an empty tail.
    return key.substr(0, at) + std::to_string(n) + key.substr(at + 2);
}

// Compares whole paths without extension, as in "res/Backgrounds/LevelSelectBg1". The first match
// wins, and the table keeps ownership of the returned entry.
const SkeletonRequirement* findSkeleton(const std::string& path) {
    for (const SkeletonRequirement& s : contentRequirements().skeletons)
        if (s.path == path) return &s;
    return nullptr;
}

} // namespace content
