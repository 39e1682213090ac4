// [content] What the default pack promises beyond completeness: spots that show together never overlap and
// stay in view, animations leave alone what the game drives, the catalogue covers every complaint, sounds
// carry exact lengths, and the requirements table knows every resource the game code names.
#include "PackFixture.h"

#include "content/Catalogue.h"
#include "content/ContentRequirements.h"
#include "content/PetSkeleton.h"
#include "content/PngFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

json skeleton(const std::string& path) { return json::parse(readText(test::freshPack() + "/" + path + ".json")); }

std::string baseOf(const std::string& spot) {
    size_t end = spot.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(spot[end - 1]))) --end;
    return spot.substr(0, end);
}

TEST(DefaultPack, PetSpotsThatShowTogetherDoNotOverlap) {
    std::map<std::string, PetSpot> place;
    for (const PetSpot& s : petSpotPlaces()) place[s.name] = s;
    for (const NumberedSpot& spot : contentRequirements().petSpots)
        for (int i = 1; i <= spot.count; ++i)
            EXPECT_TRUE(place.count(numbered(spot.base, i))) << numbered(spot.base, i);

    // The hospital shows all its complaints at once (the default set has every one), the toilet its dirt, the
    // feet close-up its four kinds.
    const std::vector<std::set<std::string>> scenes = {
        {"Thorn", "rash", "cut", "pimple", "SprayRash", "trap", "lice", "mud feet", "ticks", "insects", "hair"},
        {"leaf", "hair", "mud", "dirt"},
        {"dust", "hairs", "mud feet", "pimples"},
    };
    for (const auto& scene : scenes) {
        std::vector<PetSpot> shown;
        for (const PetSpot& s : petSpotPlaces())
            if (scene.count(baseOf(s.name))) shown.push_back(s);
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_GE(std::hypot(shown[a].x - shown[b].x, shown[a].y - shown[b].y), 36.0)
                    << shown[a].name << " and " << shown[b].name << " overlap";
    }
}

TEST(DefaultPack, FeetCloseUpSpotsLieInsideTheClippedView) {
    // The close-up shows the pet at scale 2.6, 150 below the board's centre, clipped to the board less 32 at
    // the sides, 169 at the bottom and 31 at the top.
    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(test::freshPack() + "/res/MiniGames/Feet clean.png", w, h));
    const double bottom = (-h / 2.0 + 169 + 150) / 2.6, top = (h / 2.0 - 31 + 150) / 2.6, side = (w / 2.0 - 32) / 2.6;
    for (const PetSpot& s : petSpotPlaces()) {
        const std::string base = baseOf(s.name);
        if (base != "dust" && base != "hairs" && base != "mud feet" && base != "pimples") continue;
        // Leave room for the picture around the spot.
        EXPECT_GT(s.y - 20, bottom) << s.name;
        EXPECT_LT(s.y + 20, top) << s.name;
        EXPECT_LT(std::fabs(s.x) + 30, side) << s.name;
    }
}

TEST(DefaultPack, AnimationsLeaveAloneWhatTheGameDrives) {
    // Tools: the finger moves "mainBone", tap-only props move "root" over the pet, the tip is measured.
    for (const SkeletonRequirement& req : contentRequirements().skeletons) {
        if (req.path.rfind("res/Props/", 0) != 0) continue;
        const json doc = skeleton(req.path);
        for (const auto& [name, anim] : doc["animations"].items())
            for (const char* bone : {"root", "mainBone", "targetBone"})
                EXPECT_FALSE(anim.contains("bones") && anim["bones"].contains(bone))
                    << req.path << " " << name << " " << bone;
    }
    // The pet's looping moods never key a slot: they would undo swapped pictures and rubbed-off fades.
    const json pet = skeleton("res/Pets/Pets");
    for (const char* mood : {"Happy", "Eating", "HappyJump", "dance", "dance3", "Upset", "Afraid"})
        EXPECT_FALSE(pet["animations"][mood].contains("slots")) << mood;
}

TEST(DefaultPack, AnimationsTheGameWaitsForHaveALength) {
    auto length = [](const json& anim) {
        double end = 0;
        for (const char* part : {"bones", "slots"})
            if (anim.contains(part))
                for (const auto& [target, timelines] : anim[part].items())
                    for (const auto& [type, keys] : timelines.items())
                        for (const json& k : keys) end = std::max(end, k.value("time", 0.0));
        return end;
    };
    for (const SkeletonRequirement& req : contentRequirements().skeletons) {
        if (req.path.rfind("res/Props/", 0) != 0) continue;
        const json doc = skeleton(req.path);
        for (const char* anim : {"Action1", "Action2"})
            EXPECT_GT(length(doc["animations"][anim]), 0.2) << req.path << " " << anim;
    }
    EXPECT_GT(length(skeleton("res/Pets/Pets")["animations"]["BP machine"]), 1.0);
    EXPECT_GT(length(skeleton("res/UI/tutorial_arrow")["animations"]["pointStop"]), 0.5);
}

TEST(DefaultPack, ToiletPosesAndShowerDirtyAndWetThePet) {
    const json pet = skeleton("res/Pets/Pets");
    auto keyed = [&](const std::string& anim, const std::string& slot, const std::string& key) {
        const json& a = pet["animations"][anim];
        if (!a.contains("slots") || !a["slots"].contains(slot)) return false;
        for (const json& k : a["slots"][slot]["attachment"])
            if (k["name"].is_string() && k["name"].get<std::string>().find(key) != std::string::npos) return true;
        return false;
    };
    for (const char* pose : {"setuppose05", "setuppose06", "setuppose07"}) {
        for (int i = 1; i <= 4; ++i) EXPECT_TRUE(keyed(pose, numbered("leaf", i), "leaf")) << pose << i;
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(keyed(pose, numbered("hair", i), "hair")) << pose << i;
        for (int i = 1; i <= 4; ++i) EXPECT_TRUE(keyed(pose, numbered("mud", i), "mud")) << pose << i;
    }
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(keyed("dropsOn", numbered("drops", i), "drops")) << i;
    EXPECT_TRUE(keyed("MouthClean", "mouth prop1", "mouth prop"));
    // The soap fades bubbles in: each bubble slot starts holding its picture, not yet opaque.
    for (const json& slot : pet["slots"])
        if (baseOf(slot["name"]) == "bubbles on body") {
            EXPECT_EQ(slot.value("attachment", ""), "bubbles on body");
            EXPECT_NE(slot.value("color", "ffffffff").substr(6), "ff");
        }
}

TEST(DefaultPack, CatalogueGrowsHarderAndUsesEveryComplaint) {
    const CatalogueRequirement& c = contentRequirements().catalogue;
    auto count = [&](const std::string& tools) {
        int n = 0;
        for (const std::string& code : c.complaintCodes) n += tools.find(code) != std::string::npos;
        return n;
    };
    std::set<std::string> used;
    bool emptyTools = false;
    for (const auto& building : levels()) {
        ASSERT_EQ(building.size(), 15u);
        EXPECT_LT(count(building.front().tools), count(building[12].tools));
        for (const LevelEntry& level : building) {
            emptyTools |= level.tools.empty();
            // After the plaster (S) a cut shows "sunny plast", which the stitch needle (C) does not look for:
            // a level naming both would never finish its hospital.
            EXPECT_FALSE(level.tools.find('S') != std::string::npos && level.tools.find('C') != std::string::npos)
                << level.tools;
            for (const std::string& code : c.complaintCodes)
                if ((level.tools.empty() ? c.defaultTools : level.tools).find(code) != std::string::npos)
                    used.insert(code);
        }
    }
    EXPECT_TRUE(emptyTools);
    EXPECT_EQ(used, std::set<std::string>(c.complaintCodes.begin(), c.complaintCodes.end()));
    std::set<std::string> pets;
    for (const auto& building : levels())
        for (const LevelEntry& level : building) pets.insert(level.pet);
    EXPECT_EQ(pets.size(), petKinds().size()) << "every pet appears in some level";
}

TEST(DefaultPack, SoundsCarryTheirExactLengthAndDiffer) {
    std::set<std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(test::freshPack() + "/res/Sounds")) {
        if (entry.path().extension() != ".mp3") continue;
        const std::string bytes = readText(entry.path().string());
        // The first frame is the Info frame written by the encoder: it holds the frame count and the delays.
        const std::string head = bytes.substr(0, 400);
        EXPECT_TRUE(head.find("Info") != std::string::npos || head.find("Xing") != std::string::npos) << entry.path();
        EXPECT_NE(head.find("LAME"), std::string::npos) << entry.path();
        EXPECT_TRUE(seen.insert(bytes).second) << entry.path() << " sounds the same as another file";
    }
    EXPECT_GE(seen.size(), 50u);
}

TEST(DefaultPack, TableKnowsEveryResourceTheGameCodeNames) {
    const fs::path game = fs::path(LUMARO_SOURCE_DIR) / "game";
    std::set<std::string> known;
    const ContentRequirements& r = contentRequirements();
    known.insert(r.files.begin(), r.files.end());
    known.insert(r.catalogue.path);
    for (const SkeletonRequirement& s : r.skeletons) known.insert({s.path, s.path + ".json", s.path + ".atlas"});
    // Names the catalogue supplies.
    for (const std::string& v : vehicleNames()) known.insert(r.catalogue.vehicleFolder + v + ".json");
    for (const PetKind& k : petKinds()) known.insert(r.catalogue.happySoundFolder + k.happySound);
    // A literal is a whole name, or (when the code completes it: "%d", a folder, a stem) the start of one.
    const std::regex literal("\"((?:res|fonts|images)/[^\"]*)\"");
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = readText(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            ++seen;
            const size_t cut = name.find_first_of("%<");
            const bool partial = cut != std::string::npos || name.back() == '/';
            const std::string stem = name.substr(0, cut);
            const bool ok = partial ? std::any_of(known.begin(), known.end(),
                                                  [&](const std::string& k) { return k.rfind(stem, 0) == 0; })
                                    : known.count(name) ||
                                          std::any_of(known.begin(), known.end(), [&](const std::string& k) {
                                              return k.rfind(name, 0) == 0 &&
                                                     std::isdigit(static_cast<unsigned char>(k[name.size()]));
                                          });
            EXPECT_TRUE(ok) << entry.path().filename() << " names " << name << ", which the pack does not have";
        }
    }
    if (seen == 0) GTEST_SKIP() << "the game code names no resource yet";
}

} // namespace
} // namespace content
