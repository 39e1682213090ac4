#pragma once
// The one table of what the game loads from a content pack: every file it names, and for each skeleton the
// bones, slots, skins, animations and attachments it relies on. The generator writes from it and the content
// check verifies against it, so the two cannot drift apart.

#include <string>
#include <vector>

namespace content {

/// A run of numbered spots on a skeleton: bones and slots named base + 1 ... base + count. Every numbered slot
/// must offer each attachment key in `attachments` (a "%d" in a key is replaced by the spot's number) and in
/// `treatments`. The scripts find a complaint by its attachment's name holding the base ("rash2" shows
/// "rash"), so complaint names must hold it and what a tool swaps in (`treatments`) must not.
struct NumberedSpot {
    std::string base;
    int count = 0;
    std::vector<std::string> attachments;
    std::vector<std::string> treatments = {};
};

/// One slot attachment the game sets by name, and what its name must (not) hold.
struct SlotAttachment {
    enum class Name { Any, HoldsBase, LacksBase };
    std::string slot;
    std::string attachment;
    Name rule = Name::Any;
    std::string base = {};
};

/// What the game relies on in one skeleton. `path` is relative to the pack root and has no extension; the
/// skeleton's files are path + ".json" and path + ".atlas".
struct SkeletonRequirement {
    std::string path;
    std::vector<std::string> bones;
    std::vector<std::string> slots;
    std::vector<std::string> skins;
    std::vector<std::string> animations;
    std::vector<SlotAttachment> attachments;
    /// Animation events must be named after sound files: "res/Sounds/" + event + ".mp3" must exist.
    bool eventsAreSounds = false;
};

/// The level catalogue's layout.
struct CatalogueRequirement {
    std::string path;                        ///< "res/GameData.plist"
    int buildings = 2;                       ///< "Building1" ... "BuildingN"
    int levelsPerBuilding = 15;              ///< "Level1" ... "LevelN" in each building
    std::vector<std::string> levelKeys;      ///< string keys every level holds
    std::vector<std::string> complaintCodes; ///< the hospital alphabet, in panel order
    std::string defaultTools;                ///< what an empty "Tools" string stands for
    std::string petSkeleton;                 ///< skins named by "Pet" live here
    std::string happySoundFolder;            ///< "HappySound" is a file name in this folder
    std::string vehicleFolder;               ///< "Vehicle" is a skeleton base name in this folder
};

struct ContentRequirements {
    /// Every plain file the game opens (pictures, sounds, particles, shaders, fonts, the catalogue), relative
    /// to the pack root. Skeleton files are listed under `skeletons`, not here.
    std::vector<std::string> files;
    std::vector<SkeletonRequirement> skeletons;
    CatalogueRequirement catalogue;
    /// Numbered spots of the pet skeleton and of the mouth close-up (also folded into `skeletons`).
    std::vector<NumberedSpot> petSpots;
    std::vector<NumberedSpot> mouthSpots;
};

/// The table, built once on first use; never null, lives for the whole run.
const ContentRequirements& contentRequirements();

/// base + number, the way the game forms numbered names ("Thorn" 2 -> "Thorn2").
std::string numbered(const std::string& base, int n);

/// Expands a "%d" in an attachment key with the spot number; keys without it are returned unchanged.
std::string spotAttachment(const std::string& key, int n);

/// Finds a skeleton requirement by path; null when the table has none.
const SkeletonRequirement* findSkeleton(const std::string& path);

} // namespace content
