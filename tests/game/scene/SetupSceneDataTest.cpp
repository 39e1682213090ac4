/*
 * Checks the scene setup tables directly, then against the content pack. The plain tests call the
 * SetupSceneData functions without a stage: how complaint codes become an ordered tool list, what
 * the other scenes hold, and which background a level gets. SetupSceneContent gathers the tools of
 * the four scenes and looks for their files and pet pictures, so a misspelled name in a table
 * fails here.
 */
#include "PlayFixture.h"

#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "game/scene/SetupSceneData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Reduces the tools to their codes, so a failed comparison prints two short lists in order.
std::vector<std::string> codesOf(const std::vector<SetupSceneData::Tool>& tools) {
    std::vector<std::string> codes;
    for (const auto& t : tools) codes.push_back(t.code);
    return codes;
}
} // namespace

TEST(SetupSceneData, HospitalToolsFollowTheAlphabetWhateverTheOrderOfTheCodes) {
    using Codes = std::vector<std::string>;
    struct Case {
        const char* tools;
        Codes expected;
    };
    // The cases cover sorting, repeats, two-character codes next to single letters, and unknown
    // codes, which are skipped: "zZ9" yields no tools.
    const Case cases[] = {
        {"XE", {"E", "X"}},
        {"EE", {"E"}},
        {"Pm3X", {"P", "m3", "X"}},
        {"m6m5", {"m5", "m6"}},
        {"HDm3", {"H", "D", "m3"}},
        {"C", {"C"}},
        // Plasters cover every cut, so a stitch needle after them would never find one.
        {"CS", {"S"}},
        {"zZ9", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codesOf(SetupSceneData::hospitalTools(c.tools)), c.expected) << c.tools;
}

TEST(SetupSceneData, EmptyToolsStringIsTheDefaultSetWithoutTheStitchesAndTheFeetAndTeethGames) {
    // 21 codes; C, m5 and m6 are the ones left out.
    const std::vector<std::string> expected = {"E", "T", "S", "H", "R", "P",  "I",  "B",  "A",  "Q", "D",
                                               "F", "G", "J", "K", "L", "m1", "m2", "m3", "m4", "X"};
    EXPECT_EQ(codesOf(SetupSceneData::hospitalTools("")), expected);
    EXPECT_EQ(codesOf(SetupSceneData::hospitalTools(SetupSceneData::DEFAULT_TOOLS)), expected);
}

TEST(SetupSceneData, KitchenEndsWithTheSwitchedOffTissueAndOtherKindsAreUnnamed) {
    const auto kitchen = SetupSceneData::kitchenTools();
    ASSERT_EQ(kitchen.size(), 9u);
    // Stops one short of the end, as the last tool is the tissue box, checked separately below.
    for (std::size_t i = 0; i + 1 < kitchen.size(); ++i) {
        EXPECT_TRUE(kitchen[i].name.empty());
        EXPECT_FALSE(kitchen[i].startsDisabled);
        ASSERT_EQ(kitchen[i].script.size(), 1u);
        EXPECT_TRUE(kitchen[i].script[0].isFood) << kitchen[i].file;
    }
    EXPECT_EQ(kitchen.back().file, "res/Props/TissueBox");
    EXPECT_EQ(kitchen.back().name, "tissue");
    EXPECT_TRUE(kitchen.back().startsDisabled);

    EXPECT_EQ(SetupSceneData::playgroundTools().size(), 12u);
    EXPECT_EQ(SetupSceneData::toiletTools().size(), 6u);
    for (const auto& list : {SetupSceneData::playgroundTools(), SetupSceneData::toiletTools()})
        for (const auto& t : list) EXPECT_TRUE(t.name.empty() && !t.startsDisabled) << t.file;
}

// The picture number is the level modulo 5, plus 1: level 7 gives 2 + 1 = 3, level 4 gives 5, and
// levels 10 and 15 wrap to 1. Kinds 4 and -1 lie just outside the valid range of 0 to 3.
TEST(SetupSceneData, BackgroundCyclesThroughFivePicturesByLevel) {
    EXPECT_EQ(SetupSceneData::backgroundFile(3, 10), "res/Backgrounds/Toilet1.png");
    EXPECT_EQ(SetupSceneData::backgroundFile(1, 7), "res/Backgrounds/Kitchen3.png");
    EXPECT_EQ(SetupSceneData::backgroundFile(2, 4), "res/Backgrounds/Playing ground5.png");
    EXPECT_EQ(SetupSceneData::backgroundFile(0, 15), "res/Backgrounds/hospital1.png");
    EXPECT_EQ(SetupSceneData::backgroundFile(4, 1), "");
    EXPECT_EQ(SetupSceneData::backgroundFile(-1, 1), "");
}

// The tables against the generated pack: every tool skeleton and background exists, and every pet
// picture a hospital tool starts from is a slot and attachment of the pet skeleton.
class SetupSceneContent : public PlayFixture {};

TEST_F(SetupSceneContent, EveryToolPictureAndPetAttachmentIsInTheContentPack) {
    namespace fs = std::filesystem;
    const fs::path root = LUMARO_CONTENT_DIR;
    std::vector<SetupSceneData::Tool> all = SetupSceneData::hospitalTools("ETSHRPILCBAQDFGJKLm1m2m3m4m5m6X");
    // S in the string above suppresses C, so the stitch needle is fetched by a call of its own and
    // added.
    all.push_back(SetupSceneData::hospitalTools("C").front());
    for (const auto& list :
         {SetupSceneData::kitchenTools(), SetupSceneData::playgroundTools(), SetupSceneData::toiletTools()})
        all.insert(all.end(), list.begin(), list.end());
    for (const auto& t : all) {
        EXPECT_TRUE(fs::exists(root / (t.file + ".json"))) << t.file;
        EXPECT_TRUE(fs::exists(root / (t.file + ".atlas"))) << t.file;
    }
    // Five levels in a row reach all five pictures: 1 to 4 give pictures 2 to 5, and 5 gives
    // picture 1.
    for (int kind = 0; kind < 4; ++kind)
        for (int lvl = 1; lvl <= 5; ++lvl)
            EXPECT_TRUE(fs::exists(root / SetupSceneData::backgroundFile(kind, lvl))) << kind << " " << lvl;

    stage::SkeletonAnimation* pet = stage::SkeletonAnimation::createWithJsonFile("res/Pets/Pets.json",
                                                                                 "res/Pets/Pets.atlas");
    // Without a loaded pet the lookups below would have nothing to search, so the test stops here.
    ASSERT_TRUE(pet && pet->isLoaded());
    for (const auto& t : all)
        for (const auto& [slot, attachment] : t.setupAttachments)
            EXPECT_TRUE(pet->setAttachment(slot, attachment)) << t.code << ": " << slot << " <- " << attachment;
}
