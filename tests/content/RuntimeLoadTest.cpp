// [content] Our skeletal runtime reads every skeleton of the default pack, and the pet's pictures carry the
// names the care scripts search for.
#include "PackFixture.h"

#include "content/Catalogue.h"
#include "content/ContentRequirements.h"

#include "spine/Atlas.h"
#include "spine/Attachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

#include <gtest/gtest.h>

#include <memory>

namespace content {
namespace {

// Members go in reverse order of declaration, so the data is destroyed while the atlas it was read
// with still exists; keep the atlas first.
struct Loaded {
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
};

// Takes a pack path without extension and reads the atlas first, because the JSON reader is built
// on it. Either failure leaves data null, so callers need to test just that and can then print the
// error.
Loaded load(const std::string& path, std::string& error) {
    Loaded l;
    const std::string full = test::freshPack() + "/" + path;
    l.atlas = spine::Atlas::loadFile(full + ".atlas", nullptr, &error);
    if (!l.atlas) return l;
    spine::SkeletonJson json(*l.atlas);
    l.data = json.readFile(full + ".json");
    if (!l.data) error = json.error();
    return l;
}

TEST(RuntimeLoad, EverySkeletonOfThePackLoads) {
    std::vector<std::string> paths;
    for (const SkeletonRequirement& s : contentRequirements().skeletons) paths.push_back(s.path);
    // Vehicles are joined to their folder without a separator, so the folder text must bring its
    // own slash. They go through the same load as the required skeletons.
    for (const std::string& v : vehicleNames()) paths.push_back(contentRequirements().catalogue.vehicleFolder + v);
    for (const std::string& path : paths) {
        std::string error;
        const Loaded l = load(path, error);
        // A failed expectation lets the loop go on, so one run names each skeleton that does not
        // load.
        EXPECT_TRUE(l.data) << path << ": " << error;
    }
}

TEST(RuntimeLoad, PetPicturesCarryTheNamesTheScriptsSearch) {
    std::string error;
    const Loaded pet = load(contentRequirements().catalogue.petSkeleton, error);
    // The data is dereferenced below, so the test has to stop here when loading failed.
    ASSERT_TRUE(pet.data) << error;
    for (const PetKind& kind : petKinds()) {
        // A new skeleton for each kind keeps the skin of the previous one from influencing the
        // lookups.
        spine::Skeleton skeleton(*pet.data);
        ASSERT_TRUE(skeleton.setSkin(kind.name)) << kind.name;
        for (const SkeletonRequirement& req : contentRequirements().skeletons) {
            if (req.path != contentRequirements().catalogue.petSkeleton) continue;
            for (const std::string& bone : req.bones) EXPECT_TRUE(skeleton.findBone(bone)) << bone;
            for (const SlotAttachment& a : req.attachments) {
                const spine::Attachment* found = skeleton.getAttachment(a.slot, a.attachment);
                // The name is read through this pointer next, so a missing picture ends the test
                // instead of being merely noted.
                ASSERT_NE(found, nullptr) << kind.name << " " << a.slot << " " << a.attachment;
                // A complaint's name holds its base; what a tool swaps in must not, or the tool takes it again.
                if (a.rule != SlotAttachment::Name::Any) {
                    // The lookup goes by slot and key, but what is judged is the name the found
                    // attachment carries. Both sides are truth values, so one line covers both
                    // directions: with base "cut", a picture named "cut2" passes under HoldsBase
                    // alone, and one named "sunny plast" passes under a rule that forbids the
                    // base.
                    EXPECT_EQ(found->name().find(a.base) != std::string::npos,
                              a.rule == SlotAttachment::Name::HoldsBase)
                        << a.slot << " " << a.attachment << " is named " << found->name();
                }
            }
        }
    }
}

} // namespace
} // namespace content
